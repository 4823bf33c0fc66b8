// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an Access SELECT statement into its syntax tree. Anything else (an
// action query, TRANSFORM, UNION, PARAMETERS, an operator it does not know)
// raises ESqlError with a German message naming the query and the construct.

#include <string_view>

#include "accesssql/AccessSqlSyntax.h"

TSqlSelect ParseAccessSelect(std::string_view sql, std::string_view queryName);
