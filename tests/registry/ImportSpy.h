#pragma once
// Routes the calls of one imported function made by this program (or by one loaded module)
// through a replacement for the length of a test, by swapping the address in the importer's
// import table. The replacement calls Enter() and
// then the original, so a test can count the calls the library makes, or change the registry at
// the exact moment between two calls, as another program might.

#include <functional>

namespace RegistryTests {

class ImportSpy {
public:
  // The importer is a loaded module's name, null for the program. Throws std::runtime_error when
  // the importer does not import module!function.
  ImportSpy(const wchar_t* module, const char* function, void* replacement,
            const wchar_t* importer = nullptr);
  ~ImportSpy();
  ImportSpy(const ImportSpy&) = delete;
  ImportSpy& operator=(const ImportSpy&) = delete;

  template <typename Function> Function* Original() const { return reinterpret_cast<Function*>(original); }

  // Counts the call and runs the action with the call's number (from 1). Calls made by the action
  // itself are neither counted nor acted upon.
  void Enter();

  int calls = 0;
  std::function<void(int call)> before;

private:
  void** slot = nullptr;
  void* original = nullptr;
  bool inside = false;
};

} // namespace RegistryTests
