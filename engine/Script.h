#pragma once
// The script API: the one header a game script includes, and its reference. Each part below
// lists what a script uses most; the named header holds the declarations with their contracts.
// Engine internals (construction scopes, the world's notification hooks) are not part of it.
//
// A script class (core/Behaviour.h, core/Reflect.h)
//   class Foo : public engine::Behaviour { CSIM_CLASS(Foo, engine::Behaviour) ... };
//   CSIM_REFLECT(Foo) { CSIM_FIELD(speed); CSIM_METHOD(Open); }        in Foo.cpp
//   Fields and methods in the table are what scenes, UI events, the driver and names reach.
//   A field may name its setter: CSIM_FIELD_SET(value, SetValueWithoutNotify).
//
// Lifecycle and frame order (core/Behaviour.h, top comment: the numbered order)
//   Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy;
//   OnTrigger{Enter,Stay,Exit}(Collider*), OnCollision{Enter,Stay,Exit}(const Collision&), ...2D.
//   Only overridden Update/FixedUpdate/LateUpdate cost a call per frame.
//
// Delayed calls and coroutines (core/Behaviour.h, time/Coroutine.h)
//   Invoke(&Foo::Open, 2.0f)  InvokeRepeating(&Foo::Tick, 0, 1)  CancelInvoke(&Foo::Tick)
//   IsInvoking(&Foo::Tick)    StartCoroutine(&Foo::Load)  StopCoroutine(&Foo::Load)
//   Member forms are checked when compiling; the name forms ("Open") resolve through the table
//   and log the known names when they do not. A delay of 0 runs next frame.
//   Coroutine Load() { co_await WaitForSeconds(1); co_await NextFrame(); ... }
//   Waits: WaitForSeconds (scaled), WaitForSecondsRealtime, NextFrame, WaitForFixedUpdate,
//   WaitForEndOfFrame, WaitUntil, WaitWhile, co_await StartCoroutine(...).
//
// Objects (core/GameObject.h, Transform.h, World.h, Ref.h)
//   Ref<T> fields read null once the target is destroyed. GetComponent<T>(), FindObjectOfType<T>(),
//   GameObject::Find("/Canvas/Panel"), GameObject::FindWithTag(tag), Instantiate(original),
//   Destroy(obj[, seconds]) (end of frame), DontDestroyOnLoad(go), SendMessage("Name").
//
// Null-safe helpers (core/Helpers.h, ui/UiHelpers.h): do nothing on a null ref
//   SetActive(ref, bool), Show(ref), Hide(ref), SetEnabled(ref, bool), IsActive(ref),
//   SetSprite(image, sprite), SetText(label, text). Callable unqualified inside a behaviour.
//
// Time, settings, scenes, services
//   Time::deltaTime() ... (time/Time.h); PlayerPrefs::GetInt/SetInt/GetString/SetString/HasKey
//   (prefs/PlayerPrefs.h); SceneManager::LoadScene(index or name) next frame (scene/SceneManager.h);
//   Application, Screen, SystemInfo, QualitySettings, Handheld, analytics (services/Facades.h);
//   Random (RandomService.h), Clock (ClockService.h), MobileAds (AdvertService.h),
//   StoreReview (ReviewService.h).
//
// UI, render, audio, animation, physics, vehicles and kits: ui/*.h, render/, audio/, anim/,
// physics/ (Physics::Raycast, Rigidbody, colliders), vehicle/, kits/.
//
// Checks: CSIM_CHECK(cond, "what to do instead") (core/Check.h) for a script's own invariants.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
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
#include "engine/services/AdvertService.h"
#include "engine/services/ClockService.h"
#include "engine/services/Facades.h"
#include "engine/services/RandomService.h"
#include "engine/services/ReviewService.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiHelpers.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDashboardInput.h"
#include "engine/vehicle/VehicleRecorder.h"
#include "engine/vehicle/VehicleTrailer.h"
