// SPDX-License-Identifier: GPL-3.0-or-later
// The COM and shell stand-ins in one unit with <windows.h> and the shell's
// headers: nothing clashes, and the stand-ins' identifiers, flags and result
// codes are Windows' own, so that code written against either means the same.
#include <windows.h>

#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <cstring>
#include <gtest/gtest.h>

#include "gui/controls/TACEdit.h"
#include "gui/com/ComObj.h"
#include "gui/com/ComRuntime.h"
#include "gui/com/TEnumString.h"

namespace {

// The two GUID types are distinct, so there is no shared equality operator; the fields are
// compared one by one, and Data4 is compared as 8 raw bytes because ours exposes it through data()
// while the SDK's is a plain array.
bool SameGuid(const winapi::GUID &ours, const ::GUID &windows) {
  return ours.Data1 == windows.Data1 && ours.Data2 == windows.Data2 && ours.Data3 == windows.Data3 &&
         std::memcmp(ours.Data4.data(), windows.Data4, 8) == 0;
}

// Name also becomes the generated test's name through the lambda in the instantiation below, so it
// must stay a plain identifier; Ours and Windows are references, so each case must refer to GUID
// objects that live for the whole test run.
struct GuidCase {
  const char *Name;
  const winapi::GUID &Ours;
  const ::GUID &Windows;
};

class StandInGuids : public testing::TestWithParam<GuidCase> {};

TEST_P(StandInGuids, AreWindowsOwn) { EXPECT_TRUE(SameGuid(GetParam().Ours, GetParam().Windows)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, StandInGuids,
    testing::Values(GuidCase{"IUnknown", winapi::IUnknown::Iid, IID_IUnknown},
                    GuidCase{"IEnumString", winapi::IEnumString::Iid, IID_IEnumString},
                    GuidCase{"IAutoComplete", winapi::IAutoComplete::Iid, IID_IAutoComplete},
                    GuidCase{"IAutoComplete2", winapi::IAutoComplete2::Iid, IID_IAutoComplete2},
                    GuidCase{"IAutoCompleteDropDown", winapi::IAutoCompleteDropDown::Iid, IID_IAutoCompleteDropDown},
                    GuidCase{"IACList", winapi::IACList::Iid, IID_IACList},
                    GuidCase{"AutoComplete", winapi::CLSID_AutoComplete, CLSID_AutoComplete},
                    GuidCase{"ACLHistory", winapi::CLSID_ACLHistory, CLSID_ACLHistory},
                    GuidCase{"ACLMRU", winapi::CLSID_ACLMRU, CLSID_ACLMRU},
                    GuidCase{"ACListISF", winapi::CLSID_ACListISF, CLSID_ACListISF}),
    [](const testing::TestParamInfo<GuidCase> &info) { return info.param.Name; });

TEST(StandIns, FlagsAreWindowsOwn) {
  EXPECT_EQ(winapi::ACO_AUTOSUGGEST, static_cast<winapi::DWORD>(ACO_AUTOSUGGEST));
  EXPECT_EQ(winapi::ACO_AUTOAPPEND, static_cast<winapi::DWORD>(ACO_AUTOAPPEND));
  EXPECT_EQ(winapi::ACO_UPDOWNKEYDROPSLIST, static_cast<winapi::DWORD>(ACO_UPDOWNKEYDROPSLIST));
  EXPECT_EQ(winapi::CLSCTX_INPROC_SERVER, static_cast<winapi::DWORD>(CLSCTX_INPROC_SERVER));
  EXPECT_EQ(winapi::COINIT_APARTMENTTHREADED, static_cast<winapi::DWORD>(COINIT_APARTMENTTHREADED));
}

// The result codes are macros here, Windows' own: the stand-ins answer with
// the same numbers.
TEST(StandIns, ResultCodesAreWindowsOwn) {
  // A single string means the first Next hands it out with S_OK and the second finds the
  // enumerator exhausted and answers S_FALSE.
  const winapi::TStringArray strings({u"a"});
  const winapi::ComPtr<winapi::IEnumString> e(new winapi::TEnumString(strings));
  winapi::LPOLESTR got = nullptr;
  EXPECT_EQ(e->Next(1, &got, nullptr), S_OK);
  // The string from Next belongs to the caller and is freed with CoTaskMemFree before got is
  // reused.
  winapi::CoTaskMemFree(got);
  EXPECT_EQ(e->Next(1, &got, nullptr), S_FALSE);
  void *none = nullptr;
  // The enumerator does not implement IAutoComplete, so this asks for E_NOINTERFACE, while a null
  // out pointer must give E_POINTER.
  EXPECT_EQ(e->QueryInterface(winapi::IAutoComplete::Iid, &none), E_NOINTERFACE);
  EXPECT_EQ(e->QueryInterface(winapi::IEnumString::Iid, nullptr), E_POINTER);
  // COM is not yet initialised on this thread here, so creation must fail with CO_E_NOTINITIALIZED
  // before any class is looked up.
  EXPECT_EQ(winapi::CoCreateInstance(winapi::CLSID_AutoComplete, nullptr, winapi::CLSCTX_INPROC_SERVER,
                                     winapi::IUnknown::Iid, &none),
            CO_E_NOTINITIALIZED);
  // Nothing in this unit registers a class for CLSID_ACLMRU, so creation after CoInitialize must
  // answer REGDB_E_CLASSNOTREG; the CoUninitialize after it balances that CoInitialize.
  EXPECT_TRUE(SUCCEEDED(winapi::CoInitialize(nullptr)));
  EXPECT_EQ(winapi::CoCreateInstance(winapi::CLSID_ACLMRU, nullptr, winapi::CLSCTX_INPROC_SERVER,
                                     winapi::IUnknown::Iid, &none),
            REGDB_E_CLASSNOTREG);
  winapi::CoUninitialize();
}

} // namespace
