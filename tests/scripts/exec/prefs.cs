$pref::fromPrefs = "read";
