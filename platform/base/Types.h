#pragma once
// The platform's value types in one include: Vec2, Size, Rect, colours, AffineTransform.

#include "platform/base/AffineTransform.h"
#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/base/Size.h"
#include "platform/base/Vec2.h"
