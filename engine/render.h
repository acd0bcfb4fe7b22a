// The engine's rendering data: materials, renderers, lights, cameras, particles, terrain, video,
// text painted on faces.
#pragma once

#include "engine/camera.h"
#include "engine/face_text.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/terrain.h"
#include "engine/video.h"
