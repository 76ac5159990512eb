#pragma once
// The script API: the one header a game script includes. Each section names the module headers
// whose declarations (with their one-line contracts) are the reference for that part of the API.
//
//   Objects and lifecycle   core/Behaviour.h (frame order), GameObject.h, Transform.h, Ref.h
//   Reflection              core/Reflect.h: CSIM_CLASS in the class, CSIM_REFLECT table in the .cpp
//   Null-safe helpers       core/Helpers.h, ui/UiHelpers.h
//   Time and delayed calls  time/Time.h, Behaviour::Invoke / StartCoroutine (member forms checked)
//   Settings store          prefs/PlayerPrefs.h
//   Scenes                  scene/SceneManager.h
//   Platform services       services/Facades.h; Random (RandomService.h), Clock (ClockService.h),
//                           MobileAds (AdvertService.h), StoreReview (ReviewService.h)
//   UI, input               ui/*.h
//   Render, audio, anim     render/, audio/, anim/
//   Physics                 physics/Physics.h, Collider.h, Rigidbody.h, SpringJoint.h, Physics2D.h
//   Vehicles and kits       vehicle/, kits/
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Helpers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/kits/Joystick.h"
#include "engine/kits/MapNavigator.h"
#include "engine/kits/SmoothFollow.h"
#include "engine/kits/ThirdPersonCharacter.h"
#include "engine/kits/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Facades.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiHelpers.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDashboardInput.h"
#include "engine/vehicle/VehicleRecorder.h"
#include "engine/vehicle/VehicleTrailer.h"
