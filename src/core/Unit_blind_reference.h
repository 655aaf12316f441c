#pragma once
#include "core/Unit_blind.h"

// SimulateColorBlind computed step by step from the table, without the
// precomputed lookups; the fast version must agree with it on every colour.
TColor SimulateColorBlindReference(TColor &result, TColor color, TBlindKind kind);
