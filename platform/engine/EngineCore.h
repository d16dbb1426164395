#pragma once
/// The engine core in one include: scene objects, components, routines,
/// scenes, time and the frame loop.

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Matrix.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
