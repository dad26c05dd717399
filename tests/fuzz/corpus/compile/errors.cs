%a = "bad \x4"; /* unterminated
