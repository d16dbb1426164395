#pragma once
/// The engine's multicast events are the shared ones (Event, EventSubscription).

#include "platform/event/Event.h"
