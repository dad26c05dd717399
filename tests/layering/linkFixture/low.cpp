// A lower library that calls a function of the library above it: the link
// check refuses it.
int countUpward();

int countHere() { return countUpward() + 1; }
