/* idle.exe: a program that does nothing, the floor against which the benchmark measures the
   start-up of the sample host. */
int main(void) { return 0; }
