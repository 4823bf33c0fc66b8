// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of a column, one for the whole program: a table's column as the
// file declares it, and a view's output column as Access types it.
//
// The text each kind gives for a value (FieldText.h; never dependent on the
// machine's locale; NULL always gives the empty text):
//   ftString, ftMemo   the text in UTF-8, every character as stored
//   ftBoolean          "True" or "False"
//   ftInteger          decimal digits, "-" for negatives
//   ftFloat            the shortest decimal that reads back as the same number,
//                      "." as decimal point, exponent form when that is shorter ("1e+20")
//   ftCurrency, ftBCD  the exact decimal with "." ("18.0000")
//   ftDateTime         "YYYY-MM-DD", and " HH:MM:SS" after it unless the time is midnight
//   ftGuid             "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
//   ftBytes            the bytes in upper-case hexadecimal
//   ftBlob, ftUnknown  the empty text (OLE objects, attachments: no text form)
// A view's column whose kind cannot be told (a NULL constant, text plus a
// number) is ftUnknown to the SQL engine and shows as ftString.
enum class TFieldType { ftUnknown, ftBoolean, ftInteger, ftFloat, ftCurrency, ftBCD, ftDateTime,
                        ftString, ftMemo, ftGuid, ftBytes, ftBlob };

inline bool IsTextType(TFieldType type) { return type == TFieldType::ftString || type == TFieldType::ftMemo; }

inline bool IsNumberType(TFieldType type) {
  return type == TFieldType::ftBoolean || type == TFieldType::ftInteger || type == TFieldType::ftFloat ||
         type == TFieldType::ftCurrency || type == TFieldType::ftBCD || type == TFieldType::ftDateTime;
}
