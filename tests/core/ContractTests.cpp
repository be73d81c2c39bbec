/*
 * Checks the contract helpers. A true condition returns. A false one throws PreconditionException
 * with the caller's text and code 0, whichever overload or contract kind is used. That exception
 * is caught as DesignByContractException or Exception, never as SystemException.
 */
#include "native/core/Contract.h"
#include "native/core/Exception.h"

#include <gtest/gtest.h>

using namespace Tavrin::Native;

TEST(CheckPrecondition, TrueConditionReturns) {
  EXPECT_NO_THROW(CheckPrecondition(true, L"never"));
  EXPECT_NO_THROW(CheckPrecondition(true, 5, L"never"));
  EXPECT_NO_THROW(CheckContract(L"Invariant", true, L"never"));
}

TEST(CheckPrecondition, FalseConditionThrowsTheCallersText) {
  const wchar_t* text = L"DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed)";
  // Three forms: text alone, text with an HRESULT, and CheckContract with a kind and a number.
  for (int form = 0; form < 3; ++form) {
    try {
      if (form == 0)
        CheckPrecondition(false, text);
      else if (form == 1)
        CheckPrecondition(false, static_cast<long>(0x80004005), text);
      else
        CheckContract(L"Postcondition", false, 3, text); // any kind throws PreconditionException
      FAIL() << "no exception, form " << form;
    } catch (SystemException&) {
      FAIL() << "caught as SystemException";
    } catch (PreconditionException& e) {
      EXPECT_EQ(e.message, text);
      EXPECT_EQ(e.code, 0); // the code goes to the trace line only
    }
  }
}

TEST(CheckPrecondition, CaughtAsContractOrRoot) {
  EXPECT_THROW(CheckPrecondition(false, L"x"), DesignByContractException);
  EXPECT_THROW(CheckPrecondition(false, L"x"), Exception);
}
