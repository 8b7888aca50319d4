#pragma once
// A folder that no layer of the table declares.
#include "engine/core/component.h"
