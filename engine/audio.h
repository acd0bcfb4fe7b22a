// The engine's audio model: clips and sources.
#pragma once

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
