#pragma once
// The whole Firebird layer in one include: connections (Database), transactions
// (Transaction), prepared statements with ":NAME" parameters and forward-only
// cursors (Statement), the cached bidirectional dataset (Dataset), stored
// procedures (StoredProc), scripts (Script), backup/restore/validation
// (Services), values (Value) and failures (Error, Diagnostics).
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbScript.h"
#include "platform/fb/FbServices.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"
#include "platform/fb/FbValue.h"
