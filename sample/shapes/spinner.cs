// Run by the shape viewer before it loads spinner.dts.
echo("The shape viewer opens the spinner.");
