/* A module with nothing in it but its file name: the path tests load copies of it from folders
   of their choosing. */
__declspec(dllexport) int PathTestModuleMarker(void) { return 1; }
