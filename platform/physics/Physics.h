#pragma once
/// 2D physics: polygon colliders and ray casts.

#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
