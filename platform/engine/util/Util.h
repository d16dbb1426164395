#pragma once
/// Engine utilities: random numbers, numeric helpers, clock and calendar,
/// random ids, multicast events and web address checks. Standard library only.

#include "platform/engine/util/Clock.h"
#include "platform/engine/util/DateTime.h"
#include "platform/engine/util/Event.h"
#include "platform/engine/util/MathUtil.h"
#include "platform/engine/util/Random.h"
#include "platform/engine/util/Uuid.h"
#include "platform/engine/util/WebUrl.h"
