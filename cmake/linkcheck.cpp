// The whole program of a link check (ormhold_link_checks): the objects of
// one library and of what it depends on must link on their own.
int main() { return 0; }
