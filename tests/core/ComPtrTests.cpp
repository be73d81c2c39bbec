/*
 * Checks NComPtr's reference rules, first with Counted, which counts its own AddRef and Release
 * calls and flags its deletion, then with a real shell link. Constructing from a raw pointer
 * adopts the creator's reference without adding one. A copy adds a reference and a move transfers
 * one. Each holder that ends releases exactly one reference.
 */
#include "native/core/NComPtr.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

using Tavrin::Native::NComPtr;

namespace {

// Counts its references and records when it goes.
struct Counted {
  // Starts at 1 for the creator's reference, so adopting the object must not call AddRef.
  unsigned long references = 1; // the creator's
  bool* gone;
  explicit Counted(bool* gone) : gone(gone) {}
  unsigned long AddRef() { return ++references; }
  unsigned long Release() {
    const unsigned long left = --references;
    // At zero the object flags its end through gone and deletes itself, so gone must outlive it.
    if (!left) {
      *gone = true;
      delete this;
    }
    return left;
  }
};

} // namespace

TEST(ComPtr, AdoptsCopiesAndReleasesEveryReferenceOnce) {
  bool gone = false;
  Counted* object = new Counted(&gone);
  {
    NComPtr<Counted> first(object);
    EXPECT_EQ(object->references, 1u);
    {
      NComPtr<Counted> copy(first);
      EXPECT_EQ(object->references, 2u);
      NComPtr<Counted> assigned;
      assigned = copy;
      EXPECT_EQ(object->references, 3u);
      assigned = assigned; // assigning itself keeps the count
      EXPECT_EQ(object->references, 3u);
      NComPtr<Counted> moved(std::move(copy));
      EXPECT_FALSE(copy);
      // The move takes copy's reference instead of adding one, so the count stays at 3.
      EXPECT_EQ(object->references, 3u);
    }
    // Leaving the scope released assigned and moved, one each, while the emptied copy released
    // nothing: 3 minus 2 is 1.
    EXPECT_EQ(object->references, 1u);
    EXPECT_FALSE(gone);
  }
  EXPECT_TRUE(gone);
}

TEST(ComPtr, ResetDetachAndPut) {
  bool firstGone = false, secondGone = false;
  NComPtr<Counted> pointer(new Counted(&firstGone));
  pointer.Reset(new Counted(&secondGone));
  EXPECT_TRUE(firstGone);
  Counted* detached = pointer.Detach();
  EXPECT_FALSE(pointer);
  EXPECT_FALSE(secondGone);
  pointer.Reset(detached);
  // Put releases the held object before handing out the slot, so the second Counted goes here and
  // the slot reads null for use as an out-parameter.
  Counted** slot = pointer.Put();
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(*slot, nullptr);
}

TEST(ComPtr, HoldsARealShellObject) {
  // CoCreateInstance needs COM on the thread, so the test initialises an apartment and
  // uninitialises it at the end.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    NComPtr<IShellLinkW> link;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()),
        S_OK);
    // PutVoid offers the empty slot as void**, the form CoCreateInstance and QueryInterface fill.
    NComPtr<IPersistFile> file;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, file.PutVoid()), S_OK);
    EXPECT_EQ(link->SetPath(L"C:\\windows\\notepad.exe"), S_OK);
    EXPECT_TRUE(file);
  }
  // The inner scope has already ended, so both interfaces were released while COM was still
  // initialised.
  CoUninitialize();
}
