// The floor of the client's start-up: a program that does nothing, linked
// with the libraries the desktop client links (bench/startup.sh runs it
// beside the client).
int main() { return 0; }
