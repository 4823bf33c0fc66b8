// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Creating COM objects where a failure is an error: the exceptions carry the
// platform's texts.

#include <stdexcept>
#include <string>

#include "gui/com/ComPtr.h"

#include "gui/com/HideSdkMacros.h"

namespace winapi {

// A failed COM call; the message is the system's text for the result code.
class EOleSysError : public std::runtime_error {
public:
  EOleSysError(const std::string &message, HRESULT errorCode)
      : std::runtime_error(message), ErrorCode(errorCode) {}
  const HRESULT ErrorCode;
};

// An object that lacks the interface it is asked for.
class EIntfCastError : public std::runtime_error {
public:
  EIntfCastError() : std::runtime_error("Schnittstelle nicht unterstützt") {}
};

std::string SysErrorMessage(HRESULT hr);

// A new object of the class as IUnknown, from an in-process or local server;
// raises EOleSysError "<system text>, ClassID: {...}" when it cannot be made.
ComPtr<IUnknown> CreateComObject(REFCLSID clsid);

template <class I>
ComPtr<I> InterfaceCast(const ComPtr<IUnknown> &object) {
  ComPtr<I> result;
  if (object.As(result) != S_OK)
    throw EIntfCastError();
  return result;
}

} // namespace winapi

#include "gui/com/RestoreSdkMacros.h"
