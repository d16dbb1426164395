#pragma once
/// The ink recognition library Scrivio::InkMatch: strokes and glyphs, the matching methods,
/// and the engine-independent drawing input.

#include "recognition/core/ArgumentError.h"
#include "platform/event/Event.h"
#include "recognition/core/DTWNode.h"
#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphDrawCore.h"
#include "recognition/core/GlyphMatch.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/core/GlyphSet.h"
#include "recognition/core/LegendreMatchingMethod.h"
#include "recognition/core/LegendreSeries.h"
#include "recognition/core/LegendreSobolevSeries.h"
#include "recognition/core/MatchingMethod.h"
#include "recognition/core/StrokeRect.h"
#include "recognition/core/SqrDTWMatchingMemoryCostMethod.h"
#include "recognition/core/SqrDistanceDTWMatchingMethod.h"
#include "recognition/core/SqrDistanceMatchingMethod.h"
#include "recognition/core/SqrMemoryMatchingMethod.h"
#include "recognition/core/Stroke.h"
#include "recognition/core/StrokeToStrokeMatchingMethod.h"
#include "recognition/core/Vec2.h"
