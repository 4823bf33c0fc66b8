// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/com/ComObj.h"

#include <cstdio>

#include "gui/com/ComRuntime.h"

namespace winapi {

std::string SysErrorMessage(HRESULT hr) {
  switch (hr) {
  case E_UNEXPECTED: return "Schwerwiegender Fehler";
  case E_NOINTERFACE: return "Schnittstelle nicht unterstützt";
  case E_POINTER: return "Ungültiger Zeiger";
  case E_FAIL: return "Unbekannter Fehler";
  case E_OUTOFMEMORY: return "Nicht genügend Speicherressourcen verfügbar, um diesen Vorgang abzuschließen";
  case E_INVALIDARG: return "Falscher Parameter";
  case CLASS_E_NOAGGREGATION: return "Die Klasse unterstützt keine Aggregation (oder das Klassenobjekt ist remote)";
  case REGDB_E_CLASSNOTREG: return "Klasse nicht registriert";
  case CO_E_NOTINITIALIZED: return "CoInitialize wurde nicht aufgerufen";
  case RPC_E_CHANGED_MODE: return "Der Threadmodus kann nach dem Festlegen nicht mehr geändert werden";
  }
  char text[32];
  std::snprintf(text, sizeof text, "Fehler 0x%08X", static_cast<unsigned>(hr));
  return text;
}

ComPtr<IUnknown> CreateComObject(REFCLSID clsid) {
  void *object = nullptr;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IUnknown::Iid, &object);
  if (FAILED(hr))
    throw EOleSysError(SysErrorMessage(hr) + ", Klassen-ID: " + GUIDToString(clsid), hr);
  return ComPtr<IUnknown>::Attach(static_cast<IUnknown *>(object));
}

} // namespace winapi
