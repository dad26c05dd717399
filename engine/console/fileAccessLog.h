#pragma once
// The file-access log of play-testing: a list of the compiled script files a
// run loads, kept only while the script variable $dovik::logFileAccess is set.
// The compiled-file loader reports every load here.

/// Appends the name and "\r\n" to the access log when logging is on; the
/// run's first entry starts the file with a dated header line.
void logFileAccess(const char* fileName);
