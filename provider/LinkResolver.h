#pragma once
// Resolves shortcut files to the paths of their targets through one shell link object and its
// persistence interface, made at the first shortcut and loaded again for each one: making them per
// shortcut costs more than loading and reading one. COM must be initialised on the thread; the
// library never does it.

#include "framework/CString.h"

#include <memory>

class LinkResolver {
public:
  LinkResolver();
  ~LinkResolver();
  LinkResolver(const LinkResolver&) = delete;
  LinkResolver& operator=(const LinkResolver&) = delete;

  // The target path of a shortcut file, or empty text when a step fails (no COM on this thread, a
  // broken file) or the target fills the whole buffer. Returns at the first failed step; only an
  // allocation failure throws.
  CString Target(const wchar_t* linkPath);

private:
  struct Objects;
  std::unique_ptr<Objects> objects;
};
