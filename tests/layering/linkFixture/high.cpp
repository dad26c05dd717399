// The upper library of the link check's fixture.
int countUpward() { return 41; }
