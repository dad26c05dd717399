echo("helper ran from ", $Con::File);
