#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("casecraft %s\n", CASECRAFT_VERSION);
      return 0;
    }
  std::printf("casecraft %s\n", CASECRAFT_VERSION);
  return 0;
}
