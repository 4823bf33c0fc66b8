// SPDX-License-Identifier: GPL-3.0-or-later
// TACEdit against fake shell objects that log every call made on them.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <gtest/gtest.h>

#include "gui/controls/TACEdit.h"
#include "gui/com/TEnumString.h"
#include "gui/com/ComObj.h"
#include "gui/com/ComObject.h"
#include "gui/com/ComRuntime.h"
#include "tests/QtPrinters.h"

using namespace winapi;

namespace {

using Log = std::vector<std::string>;

// What the fakes log and answer; one per test.
struct FakeShell {
  // Every fake appends to log in call order, and the tests compare it against the exact expected
  // sequence, creations and releases included.
  Log log;
  // What the fake's Init returns; a failure code here drives the tests where setting up completion
  // fails.
  winapi::HRESULT initResult = S_OK;
  // When false, the fake refuses IAutoComplete2 in QueryInterface, like an object that only has
  // the older interface.
  bool offersAutoComplete2 = true;
  // Returned by GetDropDownStatus; together with dropDownText it sets up what the fake reports as
  // showing in the drop-down.
  DWORD dropDownFlags = 0;
  // Null makes GetDropDownStatus hand out no string; otherwise a CoTaskMem copy is handed out,
  // which the caller must free.
  const char16_t *dropDownText = nullptr;
  // Records the window handle that Init received, so a test can check which widget completion was
  // bound to.
  winapi::HWND initWindow = nullptr;

  // Returns the calls logged so far and leaves the log empty, so each check sees only the calls
  // made since the previous Take.
  Log Take() { return std::exchange(log, {}); }
};

// The fakes are created by the registered class factories with no arguments, so they reach the
// current test's FakeShell through this pointer, which SetUp sets and TearDown clears.
FakeShell *shell = nullptr;

// Converts the UTF-16 strings the COM calls deal in to std::string for logging and comparison.
std::string Utf8(std::u16string_view s) { return QString::fromUtf16(s.data(), s.size()).toStdString(); }

// Formats flags in upper-case hex with a 0x prefix, so a log entry reads like "SetOptions 0x21".
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// "Init" with the strings the source hands out, joined by ",".
std::string DescribeInit(IUnknown *source) {
  // A source that does not give out IEnumString is logged as such instead of failing, so a test
  // can still see that Init was reached.
  ComPtr<IEnumString> strings;
  if (ComPtr<IUnknown>(source).As(strings) != S_OK)
    return "Init without IEnumString";
  // Reset first, so the description always starts at the first string even if the source has
  // already been enumerated.
  strings->Reset();
  std::string description = "Init";
  LPOLESTR s = nullptr;
  ULONG fetched = 0;
  // The separator is a space before the first string and a comma after it, so {"Apfel","Birne"}
  // gives "Init Apfel,Birne" and an empty source gives just "Init".
  for (char separator = ' '; strings->Next(1, &s, &fetched) == S_OK; separator = ',') {
    description += separator + Utf8(s);
    CoTaskMemFree(s);
  }
  return description;
}

// Stands in for the shell's auto-complete object: it answers for IAutoComplete2 and
// IAutoCompleteDropDown, and logs its creation, its release and each call made on it.
class FakeAutoComplete final : public ComObject<IAutoComplete2, IAutoCompleteDropDown> {
public:
  FakeAutoComplete() { shell->log.push_back("create AutoComplete"); }
  ~FakeAutoComplete() override { shell->log.push_back("release AutoComplete"); }

  // Only IAutoComplete2 can be refused; every other request goes to the ComObject base, which
  // decides by the interfaces in its template list.
  winapi::HRESULT QueryInterface(REFIID riid, void **ppvObject) override {
    if (riid == IAutoComplete2::Iid && !shell->offersAutoComplete2) {
      *ppvObject = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(riid, ppvObject);
  }
  // The edit is expected to pass no registry path and no quick-complete format; the strings of the
  // source it hands in are logged through DescribeInit.
  winapi::HRESULT Init(winapi::HWND hwndEdit, IUnknown *punkACL, LPCOLESTR regKeyPath, LPCOLESTR quickComplete) override {
    EXPECT_EQ(regKeyPath, nullptr);
    EXPECT_EQ(quickComplete, nullptr);
    shell->initWindow = hwndEdit;
    shell->log.push_back(DescribeInit(punkACL));
    return shell->initResult;
  }
  winapi::HRESULT Enable(BOOL fEnable) override {
    shell->log.push_back("Enable " + std::to_string(fEnable));
    return S_OK;
  }
  winapi::HRESULT SetOptions(DWORD dwFlag) override {
    shell->log.push_back("SetOptions " + Hex(dwFlag));
    return S_OK;
  }
  // Logs the query before answering, so a test can tell whether the edit asked for the drop-down's
  // state at all.
  winapi::HRESULT GetDropDownStatus(DWORD *pdwFlags, LPOLESTR *ppwszString) override {
    shell->log.push_back("GetDropDownStatus");
    *pdwFlags = shell->dropDownFlags;
    *ppwszString = shell->dropDownText ? CoTaskMemStrDup(shell->dropDownText) : nullptr;
    return S_OK;
  }
  winapi::HRESULT ResetEnumerator() override {
    shell->log.push_back("ResetEnumerator");
    return S_OK;
  }
};

// Listed as the first base so that names is built before TEnumString, which is constructed from
// it; in the other order TEnumString would receive a list that had not been built yet.
struct FakeSourceNames {
  TStringArray names;
};

// A shell source list that hands out its own name.
class FakeSource final : private FakeSourceNames, public TEnumString {
public:
  // The single string a source hands out is its own name, so DescribeInit logs "Init MRU" when the
  // MRU source is passed to Init.
  explicit FakeSource(const std::string &name)
      : FakeSourceNames{TStringArray({QString::fromStdString(name).toStdU16String()})}, TEnumString(names),
        FName(name) {
    shell->log.push_back("create " + FName);
  }
  ~FakeSource() override { shell->log.push_back("release " + FName); }

private:
  std::string FName;
};

// The three shell source classes with the names their fakes log; SetUp registers and TearDown
// unregisters them all.
const std::vector<std::pair<CLSID, std::string>> SourceClasses{
    {CLSID_ACLHistory, "History"}, {CLSID_ACLMRU, "MRU"}, {CLSID_ACListISF, "ISF"}};

class TACEditTest : public testing::Test {
protected:
  void SetUp() override {
    shell = &fake;
    // The factory returns an IAutoComplete pointer, so the object is created through that
    // interface.
    RegisterComClass(CLSID_AutoComplete, [] { return static_cast<IAutoComplete *>(new FakeAutoComplete); });
    for (const auto &[clsid, name] : SourceClasses)
      RegisterComClass(clsid, [name = name] { return new FakeSource(name); });
  }
  void TearDown() override {
    UnregisterComClass(CLSID_AutoComplete);
    for (const auto &entry : SourceClasses)
      UnregisterComClass(entry.first);
    // Each test must leave COM uninitialised as many times as it was initialised, so an edit's
    // CoInitialize calls must all be balanced by the time it is gone.
    EXPECT_EQ(CoInitializeCount(), 0);
    shell = nullptr;
  }

  static void Fill(TACEdit &edit, const std::vector<const char *> &entries) {
    for (const char *entry : entries)
      edit.ACList().Add(QString::fromUtf8(entry));
  }

  FakeShell fake;
};

QStringList Entries(TACEdit &edit) { return edit.ACList().ToStringList(); }

// The calls that follow a successful Init with the default settings: enable, then options 0x21 for
// auto-suggest with arrow keys, as the Default case below shows.
const Log DefaultBinding{"Enable 1", "SetOptions 0x21"};

Log Concat(Log a, const Log &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(TACEditTest, StartsWithTheDefaults) {
  TACEdit edit;
  EXPECT_TRUE(edit.ACEnabled());
  // Checks the raw bit pattern of the default options; it is a different value from the flags
  // handed to SetOptions.
  EXPECT_EQ(edit.ACOptions().Bits(), 6);
  EXPECT_EQ(edit.ACSource(), acsList);
  EXPECT_TRUE(edit.AutoAdd());
  EXPECT_EQ(edit.ACList().Count(), 0);
  EXPECT_FALSE(edit.HandleAllocated());
  EXPECT_TRUE(fake.Take().empty());
}

TEST_F(TACEditTest, WindowCreationBindsAnAutoCompleteObjectToTheEditsOwnList) {
  TACEdit edit;
  Fill(edit, {"Birne", "Apfel"});
  edit.HandleNeeded();
  // The entries were added as Birne, Apfel but reach Init as Apfel,Birne, so the edit's list hands
  // them out sorted.
  EXPECT_EQ(fake.Take(), Concat({"create AutoComplete", "Init Apfel,Birne"}, DefaultBinding));
  // The window handle given to Init is the edit widget itself.
  EXPECT_EQ(fake.initWindow, &edit);

  edit.HandleNeeded();
  EXPECT_TRUE(fake.Take().empty()) << "a window that exists is not made again";
}

TEST_F(TACEditTest, ShowingTheEditCreatesItsWindowOnce) {
  TACEdit edit;
  edit.show();
  EXPECT_TRUE(edit.HandleAllocated());
  // Showing creates the window, and with it the binding, once; hiding and showing again must not
  // create a second auto-complete object.
  EXPECT_EQ(fake.Take(), Concat({"create AutoComplete", "Init"}, DefaultBinding));
  edit.hide();
  edit.show();
  EXPECT_TRUE(fake.Take().empty());
}

struct OptionsCase {
  const char *name;
  TACOptions options;
  std::string flags;

  friend void PrintTo(const OptionsCase &c, std::ostream *os) { *os << c.name; }
};

class OptionsCases : public TACEditTest, public testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsCases, AreHandedToSetOptionsAsFlags) {
  const OptionsCase &c = GetParam();
  TACEdit edit;
  edit.SetACOptions(c.options);
  EXPECT_EQ(edit.ACOptions(), c.options);
  // Without a window there is no auto-complete object yet, so the options are only stored.
  EXPECT_TRUE(fake.Take().empty()) << "no window, nothing to tell";

  edit.HandleNeeded();
  EXPECT_EQ(fake.Take().back(), "SetOptions " + c.flags);
  edit.SetACOptions(TACOptions{});
  edit.SetACOptions(c.options);
  // Resetting the options and setting them again must reach SetOptions both times, first as 0x0
  // and then as the case's flags.
  EXPECT_EQ(fake.Take(), (Log{"SetOptions 0x0", "SetOptions " + c.flags}));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsCases, testing::Values(
  OptionsCase{"Default", TACOptions{acAutoSuggest, acUseArrowKey}, "0x21"},
  OptionsCase{"None", TACOptions{}, "0x0"},
  OptionsCase{"All", TACOptions{acAutoAppend, acAutoSuggest, acUseArrowKey}, "0x23"},
  OptionsCase{"AppendOnly", TACOptions{acAutoAppend}, "0x2"}),
  [](const auto &info) { return std::string(info.param.name); });

TEST_F(TACEditTest, OptionsAreOnlyStoredWhenTheObjectLacksIAutoComplete2) {
  fake.offersAutoComplete2 = false;
  TACEdit edit;
  edit.HandleNeeded();
  // Without IAutoComplete2 there is no SetOptions call after Enable, and later option changes are
  // only stored.
  EXPECT_EQ(fake.Take(), (Log{"create AutoComplete", "Init", "Enable 1"}));
  edit.SetACOptions(TACOptions{acAutoAppend});
  EXPECT_EQ(edit.ACOptions(), TACOptions{acAutoAppend});
  EXPECT_TRUE(fake.Take().empty());
}

TEST_F(TACEditTest, ACEnabledIsHandedToEnable) {
  TACEdit edit;
  edit.SetACEnabled(false);
  EXPECT_TRUE(fake.Take().empty());
  edit.HandleNeeded();
  // A value stored before the window exists is handed over right after Init, so Enable is called
  // with 0 here.
  EXPECT_EQ(fake.Take(), (Log{"create AutoComplete", "Init", "Enable 0", "SetOptions 0x21"}));
  edit.SetACEnabled(true);
  edit.SetACEnabled(false);
  EXPECT_EQ(fake.Take(), (Log{"Enable 1", "Enable 0"}));
  EXPECT_FALSE(edit.ACEnabled());
}

TEST_F(TACEditTest, InDesignModeNoComCallIsMade) {
  QWidget form;
  // With the form marked as being designed, the edit still gets a window but must not initialise
  // COM or create any object.
  form.setProperty(TTntEdit::DesigningProperty, true);
  {
    TACEdit edit(&form);
    EXPECT_EQ(CoInitializeCount(), 0);
    edit.HandleNeeded();
    edit.SetACSource(acsShell);
    edit.SetACEnabled(false);
    EXPECT_TRUE(edit.HandleAllocated());
  }
  EXPECT_TRUE(fake.Take().empty());
  EXPECT_EQ(CoInitializeCount(), 0);
}

struct ComStateCase {
  const char *name;
  winapi::HRESULT (*before)(); // what the thread did before the edit was made
  int countWithEdit;
  bool completes;

  friend void PrintTo(const ComStateCase &c, std::ostream *os) { *os << c.name; }
};

class ComStateCases : public TACEditTest, public testing::WithParamInterface<ComStateCase> {};

TEST_P(ComStateCases, TheEditUninitialisesOnlyWhatItInitialised) {
  const ComStateCase &c = GetParam();
  // The comma expression runs the thread's earlier COM call first and then reads the count it
  // left, so countBefore is 1 after a successful CoInitialize.
  const int countBefore = c.before ? (c.before(), CoInitializeCount()) : 0;
  {
    TACEdit edit;
    EXPECT_EQ(CoInitializeCount(), c.countWithEdit);
    edit.HandleNeeded();
    EXPECT_EQ(!fake.Take().empty(), c.completes);
  }
  EXPECT_EQ(CoInitializeCount(), countBefore);
  // Balances the test's own initialisation, which the edit must not have undone.
  if (c.before)
    CoUninitialize();
}

// An edit made on a thread where COM was already initialised by CoInitialize raises the count from
// 1 to 2; on a thread already in the multithreaded model, the count stays 1 and nothing gets
// created.
INSTANTIATE_TEST_SUITE_P(Cases, ComStateCases, testing::Values(
  ComStateCase{"NotInitialised", nullptr, 1, true},
  ComStateCase{"AlreadyInitialised", [] { return CoInitialize(nullptr); }, 2, true},
  ComStateCase{"OtherModel", [] { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); }, 1, false}),
  [](const auto &info) { return std::string(info.param.name); });

struct SourceCase {
  TACSource source;
  std::string name;

  friend void PrintTo(const SourceCase &c, std::ostream *os) { *os << c.name; }
};

class SourceCases : public TACEditTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceCases, AChangeRecreatesTheWindowWithTheNewSource) {
  const SourceCase &c = GetParam();
  TACEdit edit;
  Fill(edit, {"Apfel"});
  edit.HandleNeeded();
  fake.Take();

  edit.SetACSource(c.source);
  // Changing the source releases the old auto-complete object first, then creates a new object and
  // the new source and binds them again.
  EXPECT_EQ(fake.Take(), Concat({"release AutoComplete", "create AutoComplete", "create " + c.name, "Init " + c.name},
                                DefaultBinding));
  edit.SetACSource(c.source);
  EXPECT_TRUE(fake.Take().empty()) << "an equal value changes nothing";

  edit.SetACSource(acsList);
  // Going back to the edit's own list releases the auto-complete object before the shell source it
  // held, and Init then gets the list's entries.
  EXPECT_EQ(fake.Take(), Concat({"release AutoComplete", "release " + c.name, "create AutoComplete", "Init Apfel"},
                                DefaultBinding));
}

TEST_P(SourceCases, WithoutAWindowAChangeIsOnlyStored) {
  const SourceCase &c = GetParam();
  TACEdit edit;
  edit.SetACSource(c.source);
  EXPECT_EQ(edit.ACSource(), c.source);
  EXPECT_TRUE(fake.Take().empty());
  edit.HandleNeeded();
  EXPECT_EQ(fake.Take(), Concat({"create AutoComplete", "create " + c.name, "Init " + c.name}, DefaultBinding));
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceCases, testing::Values(
  SourceCase{acsHistory, "History"}, SourceCase{acsMRU, "MRU"}, SourceCase{acsShell, "ISF"}),
  [](const auto &info) { return info.param.name; });

TEST_F(TACEditTest, DestructionReleasesTheAutoCompleteObjectThenTheSource) {
  {
    TACEdit edit;
    edit.SetACSource(acsMRU);
    edit.show();
    fake.Take();
  }
  // Destroying the edit releases the auto-complete object before its source, the same order as
  // when the source is changed.
  EXPECT_EQ(fake.Take(), (Log{"release AutoComplete", "release MRU"}));
}

struct ExitCase {
  const char *name;
  TACSource source;
  bool autoAdd;
  QString text;
  Qt::FocusReason reason;
  QStringList expected;
  int exits;

  friend void PrintTo(const ExitCase &c, std::ostream *os) { *os << c.name; }
};

class ExitCases : public TACEditTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCases, AddTheTextToTheOwnList) {
  const ExitCase &c = GetParam();
  TACEdit edit;
  Fill(edit, {"Apfel"});
  edit.SetACSource(c.source);
  edit.SetAutoAdd(c.autoAdd);
  edit.setText(c.text);
  QStringList listAtExit;
  int exits = 0;
  // The handler copies the list at the moment OnExit fires, so the check below can tell whether
  // the text was added before the signal.
  QObject::connect(&edit, &TTntEdit::OnExit, [&] {
    listAtExit = Entries(edit);
    ++exits;
  });

  QFocusEvent focusOut(QEvent::FocusOut, c.reason);
  QApplication::sendEvent(&edit, &focusOut);
  EXPECT_EQ(Entries(edit), c.expected);
  EXPECT_EQ(exits, c.exits);
  if (exits) {
    EXPECT_EQ(listAtExit, c.expected) << "the text is added before OnExit";
  }
}

// " Kirsche " is kept with its blanks and sorts ahead of "Apfel" because a space sorts before
// letters; "APFEL" matches "Apfel" regardless of case and is not added again; a focus loss from
// deactivating the window neither adds the text nor fires OnExit.
INSTANTIATE_TEST_SUITE_P(Cases, ExitCases, testing::Values(
  ExitCase{"NewText", acsList, true, "Birne", Qt::TabFocusReason, {"Apfel", "Birne"}, 1},
  ExitCase{"WithItsBlanks", acsList, true, " Kirsche ", Qt::MouseFocusReason, {" Kirsche ", "Apfel"}, 1},
  ExitCase{"SameInOtherCase", acsList, true, "APFEL", Qt::TabFocusReason, {"Apfel"}, 1},
  ExitCase{"EmptyText", acsList, true, "", Qt::TabFocusReason, {"Apfel"}, 1},
  ExitCase{"AutoAddOff", acsList, false, "Birne", Qt::TabFocusReason, {"Apfel"}, 1},
  ExitCase{"OtherSource", acsShell, true, "Birne", Qt::TabFocusReason, {"Apfel"}, 1},
  ExitCase{"WindowDeactivated", acsList, true, "Birne", Qt::ActiveWindowFocusReason, {"Apfel"}, 0}),
  [](const auto &info) { return std::string(info.param.name); });

struct DeleteCase {
  const char *name;
  TACSource source;
  std::vector<const char *> entries;
  int key;
  Qt::KeyboardModifiers modifiers;
  DWORD flags;
  const char16_t *selected;
  QStringList expected;
  Log calls;

  friend void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }
};

class DeleteCases : public TACEditTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCases, RemoveTheSelectedEntryOnlyWhileTheDropDownShows) {
  const DeleteCase &c = GetParam();
  TACEdit edit;
  Fill(edit, c.entries);
  edit.SetACSource(c.source);
  edit.HandleNeeded();
  fake.Take();
  fake.dropDownFlags = c.flags;
  fake.dropDownText = c.selected;
  std::vector<int> keysDown;
  // Records every key that reaches OnKeyDown; each case expects exactly the one key it sent,
  // whatever happened to the list.
  QObject::connect(&edit, &TTntEdit::OnKeyDown, [&](int key, Qt::KeyboardModifiers) { keysDown.push_back(key); });

  // The key still reaches the edit: it does to the text what a plain edit does.
  QLineEdit plain;
  // The edit and a plain QLineEdit get the same text and cursor position, so sending the same key
  // to both shows whether the edit still handles the key normally.
  for (QLineEdit *e : {static_cast<QLineEdit *>(&edit), &plain}) {
    e->setText("one two");
    e->setCursorPosition(0);
  }
  QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
  QApplication::sendEvent(&edit, &press);
  QKeyEvent samePress(QEvent::KeyPress, c.key, c.modifiers);
  QApplication::sendEvent(&plain, &samePress);

  EXPECT_EQ(Entries(edit), c.expected);
  EXPECT_EQ(fake.Take(), c.calls);
  EXPECT_EQ(keysDown, std::vector<int>{c.key});
  EXPECT_EQ(edit.text(), plain.text());
}

const Log StatusAndReset{"GetDropDownStatus", "ResetEnumerator"};

// Only the flag value 1 makes the edit remove an entry, not 0 or 3; "birne" removes "Birne", so
// the selection is matched regardless of case; a selection that is missing or not in the list
// still leads to ResetEnumerator; and the last three cases make no COM call at all.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteCases, testing::Values(
  DeleteCase{"Visible", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::NoModifier, 1, u"birne", {"Apfel"}, StatusAndReset},
  DeleteCase{"WithShift", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::ShiftModifier, 1, u"Birne", {"Apfel"}, StatusAndReset},
  DeleteCase{"WithCtrl", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::ControlModifier, 1, u"Apfel", {"Birne"}, StatusAndReset},
  DeleteCase{"NotVisible", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::NoModifier, 0, u"Birne", {"Apfel", "Birne"}, {"GetDropDownStatus"}},
  DeleteCase{"OtherFlags", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::NoModifier, 3, u"Birne", {"Apfel", "Birne"}, {"GetDropDownStatus"}},
  DeleteCase{"NothingSelected", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::NoModifier, 1, nullptr, {"Apfel", "Birne"}, StatusAndReset},
  DeleteCase{"NotInTheList", acsList, {"Apfel", "Birne"}, Qt::Key_Delete, Qt::NoModifier, 1, u"Kirsche", {"Apfel", "Birne"}, StatusAndReset},
  DeleteCase{"OnlyEmptyEntries", acsList, {""}, Qt::Key_Delete, Qt::NoModifier, 1, u"", {""}, {}},
  DeleteCase{"OtherSource", acsShell, {"Apfel"}, Qt::Key_Delete, Qt::NoModifier, 1, u"Apfel", {"Apfel"}, {}},
  DeleteCase{"OtherKey", acsList, {"Apfel"}, Qt::Key_Backspace, Qt::NoModifier, 1, u"Apfel", {"Apfel"}, {}}),
  [](const auto &info) { return std::string(info.param.name); });

TEST_F(TACEditTest, AFailedInitRaisesAndLeavesAPlainEdit) {
  fake.initResult = E_FAIL;
  TACEdit edit;
  Fill(edit, {"Apfel"});
  try {
    edit.HandleNeeded();
    FAIL() << "no error";
  } catch (const std::runtime_error &e) {
    // The expected text is the German message the edit raises when setting up completion fails.
    EXPECT_STREQ(e.what(), "Die automatische Vervollständigung kann nicht eingerichtet werden");
  }
  // After the failed Init the auto-complete object has already been released, but the edit's
  // window remains.
  EXPECT_EQ(fake.Take(), (Log{"create AutoComplete", "Init Apfel", "release AutoComplete"}));
  EXPECT_TRUE(edit.HandleAllocated());

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&edit, &press);
  EXPECT_TRUE(fake.Take().empty()) << "no auto-complete object to ask";
}

TEST_F(TACEditTest, ASourceHeldAfterAFailedInitIsReusedByTheNextWindow) {
  fake.initResult = E_FAIL;
  TACEdit edit;
  edit.SetACSource(acsShell);
  EXPECT_THROW(edit.HandleNeeded(), std::runtime_error);
  fake.Take();

  fake.initResult = S_OK;
  edit.SetACSource(acsHistory);
  // Changing the source after the failed attempt hands the ISF source that is still held to Init,
  // not a new History source.
  EXPECT_EQ(fake.Take(), Concat({"create AutoComplete", "Init ISF"}, DefaultBinding));
}

struct CreationFailureCase {
  const char *name;
  CLSID clsid;
  bool replaceWithAutoComplete; // else unregister
  const char *error;            // none: a plain edit without completion
  Log calls;

  friend void PrintTo(const CreationFailureCase &c, std::ostream *os) { *os << c.name; }
};

class CreationFailureCases : public TACEditTest, public testing::WithParamInterface<CreationFailureCase> {};

TEST_P(CreationFailureCases, AreSilentOnlyForTheAutoCompleteObject) {
  const CreationFailureCase &c = GetParam();
  // Either puts the fake auto-complete class in place of the case's class, so the created object
  // lacks IEnumString, or removes the class so that creating it fails.
  if (c.replaceWithAutoComplete)
    RegisterComClass(c.clsid, [] { return static_cast<IAutoComplete *>(new FakeAutoComplete); });
  else
    UnregisterComClass(c.clsid);
  TACEdit edit;
  edit.SetACSource(acsShell);
  std::string error;
  try {
    edit.HandleNeeded();
  } catch (const std::exception &e) {
    error = e.what();
  }
  EXPECT_EQ(error, c.error ? c.error : "");
  EXPECT_EQ(fake.Take(), c.calls);
  EXPECT_TRUE(edit.HandleAllocated());
}

// A missing auto-complete class leaves a plain edit with no error and no calls, while a missing
// source class raises an error that names the class ID, and a source that lacks IEnumString raises
// an error too.
INSTANTIATE_TEST_SUITE_P(Cases, CreationFailureCases, testing::Values(
  CreationFailureCase{"NoAutoCompleteClass", CLSID_AutoComplete, false, nullptr, {}},
  CreationFailureCase{"NoSourceClass", CLSID_ACListISF, false,
                      "Klasse nicht registriert, Klassen-ID: {03C036F1-A186-11D0-824A-00AA005B4383}",
                      {"create AutoComplete"}},
  CreationFailureCase{"SourceWithoutIEnumString", CLSID_ACListISF, true, "Schnittstelle nicht unterstützt",
                      {"create AutoComplete", "create AutoComplete", "release AutoComplete"}}),
  [](const auto &info) { return std::string(info.param.name); });

// SetACList replaces the old entries with a sorted copy: of "A" and "a" only the first one added
// stays, and "c" added to the source afterwards never reaches the edit.
TEST_F(TACEditTest, AssigningAListCopiesItsStringsSortedWithoutDuplicates) {
  TTntStringList source;
  for (const char *s : {"b", "A", "a"})
    source.Add(QString::fromLatin1(s));
  TACEdit edit;
  Fill(edit, {"old"});
  edit.SetACList(source);
  source.Add("c");
  EXPECT_EQ(Entries(edit), (QStringList{"A", "b"}));
}

} // namespace
