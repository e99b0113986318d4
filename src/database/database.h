// The database engine: dBase tables (.DBF) with compound indexes (.CDX), expressions and relations.
// This is the one header that other libraries include.
//
//   ENV4 env;
//   env4init(&env, 0, kDbVersion, sizeof env);
//   DATA4* players = d4open(&env, "dbdata\\players");
//   FIELD4* name = d4field(players, "NAME");
//   for (d4top(players); !d4eof(players); d4skip(players, 1)) puts(f4str(name));
//   env4initUndo(&env);
//
// Names are an object, the digit 4 and a verb. Results are the codes of base/codes.h. An error is
// reported once and stays in the environment, which refuses all work until `error4set` stores 0.
// Any thread may use an environment, but only one at a time.
#pragma once

#include "database/base/codes.h"
#include "database/base/convert.h"
#include "database/base/date.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/file.h"
#include "database/base/list.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/base/sequential.h"
#include "database/base/utility.h"
#include "database/cache/cache.h"
#include "database/expr/calculation.h"
#include "database/expr/expression.h"
#include "database/index/index.h"
#include "database/index/sort.h"
#include "database/relate/relation.h"
#include "database/table/field.h"
#include "database/table/table.h"
