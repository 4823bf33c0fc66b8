// SPDX-License-Identifier: GPL-3.0-or-later
// No include guard: read at the start of each stand-in header, with
// RestoreSdkMacros.h at its end.
// <windows.h> defines some of the names the stand-ins declare in their
// namespace as macros. They are set aside while a stand-in header is read and
// come back after it, so that both can be in one unit in either order.
#pragma push_macro("S_OK")
#undef S_OK
#pragma push_macro("S_FALSE")
#undef S_FALSE
#pragma push_macro("E_UNEXPECTED")
#undef E_UNEXPECTED
#pragma push_macro("E_NOINTERFACE")
#undef E_NOINTERFACE
#pragma push_macro("E_POINTER")
#undef E_POINTER
#pragma push_macro("E_FAIL")
#undef E_FAIL
#pragma push_macro("E_OUTOFMEMORY")
#undef E_OUTOFMEMORY
#pragma push_macro("E_INVALIDARG")
#undef E_INVALIDARG
#pragma push_macro("CLASS_E_NOAGGREGATION")
#undef CLASS_E_NOAGGREGATION
#pragma push_macro("REGDB_E_CLASSNOTREG")
#undef REGDB_E_CLASSNOTREG
#pragma push_macro("CO_E_NOTINITIALIZED")
#undef CO_E_NOTINITIALIZED
#pragma push_macro("RPC_E_CHANGED_MODE")
#undef RPC_E_CHANGED_MODE
#pragma push_macro("SUCCEEDED")
#undef SUCCEEDED
#pragma push_macro("FAILED")
#undef FAILED
#pragma push_macro("REFIID")
#undef REFIID
#pragma push_macro("REFCLSID")
#undef REFCLSID
#pragma push_macro("ACDD_VISIBLE")
#undef ACDD_VISIBLE
