/*
 * Pins the error-code mapping and the message rules of the exception hierarchy. HResultFromWin32
 * keeps a negative value and otherwise puts the low 16 bits in facility 7; HResultFromSetupApi
 * also moves Setup API errors to facility 0x0F. GetSystemErrorText returns the system's text
 * ending in the code, or empty text, and SystemErrorBuffer supplies a text of its own in the empty
 * case. Win32Exception and SetupApiException store the mapped code and a message made of the
 * context, " - " and the text.
 */
#include "native/core/Exception.h"
#include "native/core/HResult.h"
#include "native/core/SystemErrorText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

using namespace Tavrin::Native;

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  // Returns false when end is longer than text, so compare is never given an offset below zero.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Error 0x20B (a Setup API error's low half) has no system text under Wine or Windows.
constexpr unsigned long NoTextError = 0x20B;

} // namespace

TEST(HResultMapping, Win32AndSetupApiTable) {
  // Each row gives an input and the expected HResultFromWin32 and HResultFromSetupApi results; for
  // example, 259 is 0x103 and becomes 0x80070103, and the positive 0x7FFFFFFF keeps only 0xFFFF,
  // giving 0x8007FFFF.
  struct Row {
    unsigned long error;
    unsigned long win32;
    unsigned long setupApi;
  } rows[] = {
      {0, 0, 0},
      {2, 0x80070002, 0x80070002},
      {5, 0x80070005, 0x80070005},
      {259, 0x80070103, 0x80070103},
      {0x12345, 0x80072345, 0x80072345},    // only the low 16 bits survive
      {0x80004005, 0x80004005, 0x80004005}, // negative: already an HRESULT
      {0xE000020B, 0xE000020B, 0x800F020B}, // Setup API error: facility 0x0F
      {0xE0000207, 0xE0000207, 0x800F0207},
      {0xC0000005, 0xC0000005, 0xC0000005}, // negative but not a Setup API error
      {0x7FFFFFFF, 0x8007FFFF, 0x8007FFFF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(static_cast<unsigned long>(HResultFromWin32(row.error)), row.win32) << row.error;
    EXPECT_EQ(static_cast<unsigned long>(HResultFromSetupApi(row.error)), row.setupApi) << row.error;
  }
}

TEST(SystemErrorText, KnownErrorHasTextAndCodePart) {
  std::wstring text = GetSystemErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_NE(text.find(L"not found"), std::wstring::npos) << text;
  // The text ends with the error number as eight hex digits in a (code=...) part.
  EXPECT_TRUE(EndsWith(text, L"(code=0x00000002)")) << text;
  EXPECT_TRUE(EndsWith(GetSystemErrorText(ERROR_ACCESS_DENIED), L"(code=0x00000005)"));
}

TEST(SystemErrorText, UnknownErrorIsEmpty) { EXPECT_EQ(GetSystemErrorText(NoTextError), L""); }

TEST(SystemErrorBuffer, SystemTextOrOwnText) {
  SystemErrorBuffer known(ERROR_FILE_NOT_FOUND);
  ASSERT_NE(known.Text(), nullptr);
  EXPECT_NE(std::strstr(known.Text(), "not found"), nullptr) << known.Text();

  SystemErrorBuffer unknown(NoTextError);
  // For an error without system text, Text gives a fixed narrow sentence with the number as eight
  // hex digits and a newline.
  EXPECT_STREQ(unknown.Text(), "Undefined system error (0x0000020B)\n");
}

TEST(Win32Exception, MessageComposition) {
  const std::wstring notFound = GetSystemErrorText(ERROR_FILE_NOT_FOUND);
  struct Row {
    unsigned long error;
    const wchar_t* context;
    long code;
    std::wstring message;
  } rows[] = {
      {2, nullptr, static_cast<long>(0x80070002), notFound},
      {2, L"", static_cast<long>(0x80070002), notFound},
      {2, L"Reader::Open", static_cast<long>(0x80070002), L"Reader::Open - " + notFound},
      {NoTextError, L"Reader::Open", static_cast<long>(0x8007020B), L"Reader::Open - "},
      {NoTextError, nullptr, static_cast<long>(0x8007020B), L""},
      {0, nullptr, 0, GetSystemErrorText(0)},
      {0x80004005, nullptr, static_cast<long>(0x80004005), GetSystemErrorText(0x80004005)},
  };
  for (const Row& row : rows) {
    Win32Exception e(row.error, row.context);
    EXPECT_EQ(e.code, row.code) << row.error;
    EXPECT_EQ(e.message, row.message) << row.error;
  }
}

TEST(Win32Exception, HResultFormStoresCodeAndLooksUpLowHalf) {
  // A long argument is taken as an HRESULT: it is stored as is, and the message text is looked up
  // for its low half, 5.
  Win32Exception e(static_cast<long>(0x80070005), L"ctx");
  EXPECT_EQ(static_cast<unsigned long>(e.code), 0x80070005ul);
  EXPECT_EQ(e.message, L"ctx - " + GetSystemErrorText(5));
}

TEST(Win32Exception, ReadsLastErrorFirst) {
  SetLastError(ERROR_ACCESS_DENIED);
  // The default constructor reads GetLastError, so 5 becomes code 0x80070005.
  Win32Exception plain;
  EXPECT_EQ(static_cast<unsigned long>(plain.code), 0x80070005ul);
  EXPECT_EQ(plain.message, GetSystemErrorText(5));

  SetLastError(ERROR_FILE_NOT_FOUND);
  Win32Exception withContext(L"Probe");
  EXPECT_EQ(static_cast<unsigned long>(withContext.code), 0x80070002ul);
  EXPECT_EQ(withContext.message, L"Probe - " + GetSystemErrorText(2));

  // An error the system has no text for: looking the text up sets a last error of its own
  // (ERROR_MR_MID_NOT_FOUND), so only an error read before the look-up is the caller's.
  ASSERT_EQ(GetSystemErrorText(0x20B), L"");
  for (const wchar_t* context : {static_cast<const wchar_t*>(nullptr), L"Probe"}) {
    SCOPED_TRACE(context ? "with a context" : "without a context");
    SetLastError(0x20B);
    // Both forms must read the last error before the failing text look-up overwrites it, which is
    // what keeps the code at 0x8007020B.
    Win32Exception untexted = context ? Win32Exception(context) : Win32Exception();
    EXPECT_EQ(static_cast<unsigned long>(untexted.code), 0x8007020Bul);
    EXPECT_EQ(untexted.message, context ? L"Probe - " : L"");
  }
}

TEST(SetupApiException, SetupApiErrorMapsAndUsesLowHalfForText) {
  // 0xE000020B maps into facility 0x0F as 0x800F020B; the text of its low half, 0x20B, is empty,
  // so the message is only the context and separator.
  SetupApiException e(0xE000020B, L"NDiDevices");
  EXPECT_EQ(static_cast<unsigned long>(e.code), 0x800F020Bul);
  EXPECT_EQ(e.message, L"NDiDevices - " + GetSystemErrorText(0x20B));

  SetLastError(0xE0000207);
  SetupApiException fromLast;
  EXPECT_EQ(static_cast<unsigned long>(fromLast.code), 0x800F0207ul);

  // A plain Win32 error maps as in HResultFromWin32: 2 becomes 0x80070002, and a null context
  // leaves the bare text.
  SetupApiException ordinary(ERROR_FILE_NOT_FOUND, nullptr);
  EXPECT_EQ(static_cast<unsigned long>(ordinary.code), 0x80070002ul);
  EXPECT_EQ(ordinary.message, GetSystemErrorText(2));
}

TEST(Exception, PlainConstructorsAndCopies) {
  Exception none;
  EXPECT_EQ(none.message, L"");
  EXPECT_EQ(none.code, 0);
  // A null text gives an empty message while the code is kept.
  Exception nullText(7, nullptr);
  EXPECT_EQ(nullText.message, L"");
  EXPECT_EQ(nullText.code, 7);
  Exception copy = Exception(9, L"text");
  EXPECT_EQ(copy.message, L"text");
  EXPECT_EQ(copy.code, 9);

  // DesignByContractException carries a detail exception of its own, which stays empty when only a
  // message is given.
  DesignByContractException contract(L"broken");
  EXPECT_EQ(contract.message, L"broken");
  EXPECT_EQ(contract.detail.message, L"");
  EXPECT_EQ(contract.detail.code, 0);
  EXPECT_EQ(SystemException().message, L"");
}

TEST(Exception, HandlersOfTheHierarchy) {
  // Throws three times, each against a different first handler, and records which one matched. For
  // example, PreconditionException misses SystemException, so the first try records "Exception",
  // and then matches the contract handler.
  auto caughtAs = [](auto thrower) {
    std::string handlers;
    try {
      thrower();
    } catch (SystemException&) {
      handlers += "System ";
    } catch (Exception&) {
      handlers += "Exception";
    }
    try {
      thrower();
    } catch (Win32Exception&) {
      handlers += "Win32 ";
    } catch (Exception&) {
    }
    try {
      thrower();
    } catch (DesignByContractException&) {
      handlers += "Contract";
    } catch (Exception&) {
    }
    return handlers;
  };
  // SetupApiException is a Win32Exception, so it is also a SystemException, but it is not a
  // contract exception.
  EXPECT_EQ(caughtAs([] { throw SetupApiException(2, nullptr); }), "System Win32 ");
  EXPECT_EQ(caughtAs([] { throw PreconditionException(L"x"); }), "ExceptionContract");
  EXPECT_EQ(caughtAs([] { throw OperationCanceledException(); }), "Exception");

  bool standardCaught = false;
  // The std::exception handler must not match, because the hierarchy lies outside std::exception,
  // so only the outer Exception handler catches.
  try {
    try {
      throw Win32Exception(2ul, nullptr);
    } catch (std::exception&) {
      standardCaught = true;
    }
  } catch (Exception&) {
  }
  EXPECT_FALSE(standardCaught);
}
