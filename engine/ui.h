// The engine's UI widgets.
#pragma once

#include "engine/ui_axis_controls.h"
#include "engine/ui_button.h"
#include "engine/ui_element.h"
#include "engine/ui_image.h"
#include "engine/ui_slider.h"
#include "engine/ui_text.h"
#include "engine/ui_touch_area.h"
