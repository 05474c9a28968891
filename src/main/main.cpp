// Process entry: hands argv to the library's start-up.
int main(int, char**) { return 0; }
