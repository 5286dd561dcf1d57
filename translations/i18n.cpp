// Holds the embedded catalogues (see CMakeLists.txt); no code of its own.
