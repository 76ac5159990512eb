// Headless audio playback, the output hook and clip data.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/Wav.h"
#include "engine/core/WorldAccess.h"
#include "engine/time/Time.h"
#include "support/TestDir.h"

namespace engine {
namespace {

// Every test gets a fresh world whose AudioSystem plays into a recording hook, so a test can check
// both what a source says about itself and what reached the output.
class AudioTest : public ::testing::Test {
protected:
    // The hook goes in before the test body makes a source, so no voice can start without being
    // recorded.
    AudioTest() { world.GetSystem<AudioSystem>().SetOutput(&out); }

    // Built before activation, as a scene loader does, so playOnAwake sees the clip.
    AudioSource* Source(AudioClip* c, bool playOnAwake = false) {
        // Both pointers are declared outside the block because they are used after the
        // construction scope has closed.
        GameObject* go = nullptr;
        AudioSource* s = nullptr;
        {
            WorldAccess::ConstructionScope building(world);
            go = world.CreateGameObject("Speaker");
            s = go->AddComponent<AudioSource>();
            s->playOnAwake = playOnAwake;
            s->clip = c;
        }
        // This must come after the scope ends and the clip is set: with playOnAwake on, the source
        // is already playing when Source returns.
        WorldAccess::ActivateNew(world, {go});
        return s;
    }

    RecordingAudioOutput out;
    World world;  // after `out`: sources stop their voices before the hook goes away
    // The time steps in the tests are chosen against these lengths, 0.1 s and 0.5 s; changing one
    // means checking every Advance below.
    std::unique_ptr<AudioClip> shortClip = AudioClip::Silent("click", 0.1f);
    std::unique_ptr<AudioClip> music = AudioClip::Silent("music", 0.5f);
};

TEST_F(AudioTest, NonLoopingClipStopsAtItsEndLoopingClipKeepsPlaying) {
    AudioSource* once = Source(shortClip.get());
    AudioSource* looped = Source(music.get());
    looped->loop = true;
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    world.Advance(0.05f);
    EXPECT_TRUE(once->isPlaying());
    // This brings the total to 0.15 s, past the 0.1 s end of the click.
    world.Advance(0.1f);
    EXPECT_FALSE(once->isPlaying());
    // After about 2.15 s the 0.5 s loop has gone round four times and is about 0.15 s into the
    // fifth, so time() must wrap instead of growing.
    world.Advance(2.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_LT(looped->time(), 0.5f);
    EXPECT_EQ(out.activeVoices(), 1) << "the finished voice was stopped at the hook";
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseResumes) {
    AudioSource* s = Source(music.get());
    s->Play();
    world.Advance(0.2f);
    s->Pause();
    const float at = s->time();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(out.IsVoicePaused(out.plays().back().voice));
    // One second is longer than the 0.3 s left in the clip, so a position that kept running during
    // the pause would show here.
    world.Advance(1.0f);
    EXPECT_FLOAT_EQ(s->time(), at);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(out.IsVoicePaused(out.plays().back().voice));
    // Half a second covers the remaining 0.3 s, so the resumed clip runs to its end.
    world.Advance(0.5f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlaybackIgnoresTheTimeScale) {
    AudioSource* s = Source(shortClip.get());
    s->Play();
    // With scaled time stopped, the 0.1 s clip can finish only if playback counts real frame time.
    Time::SetTimeScale(0);
    world.Advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, RecordingHookLogsEveryPlayAndOneShot) {
    AudioSource* s = Source(music.get());
    s->volume = 0.5f;
    // Looping keeps the music voice alive to the end of the test, so the last check can tell it
    // from the finished one-shots.
    s->loop = true;
    s->Play();
    s->PlayOneShot(shortClip.get(), 0.8f);
    s->PlayOneShot(shortClip.get());
    ASSERT_EQ(out.plays().size(), 3u);
    EXPECT_EQ(out.plays()[0].clip, "music");
    EXPECT_TRUE(out.plays()[0].loop);
    EXPECT_FALSE(out.plays()[0].oneShot);
    EXPECT_FLOAT_EQ(out.plays()[0].volume, 0.5f);
    EXPECT_TRUE(out.plays()[1].oneShot);
    // The one-shot's scale is multiplied by the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(out.plays()[1].volume, 0.4f);
    EXPECT_EQ(out.CountPlays("click"), 2);
    // This outlasts both 0.1 s clicks, which leaves only the looping music voice.
    world.Advance(0.2f);
    EXPECT_EQ(out.activeVoices(), 1);
}

TEST_F(AudioTest, OneShotAloneCountsAsPlaying) {
    // The source has no clip of its own, so isPlaying can be true only because of the one-shot
    // voice.
    AudioSource* s = Source(nullptr);
    s->PlayOneShot(shortClip.get());
    EXPECT_TRUE(s->isPlaying());
    world.Advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeDisableAndRestart) {
    AudioSource* s = Source(music.get(), true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source cannot play";
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One play comes from the first activation and one from the reactivation; the refused Play in
    // between must not reach the hook.
    EXPECT_EQ(out.CountPlays("music"), 2);
}

TEST_F(AudioTest, MuteAndListenerVolumeReachTheHook) {
    AudioSource* s = Source(music.get());
    s->loop = true;
    s->Play();
    // The id is kept so that the later checks follow this same voice through each change.
    const int voice = out.plays().back().voice;
    s->mute = true;
    // Volume changes are read at the hook after a frame has run, whereas the listener pause
    // further down is checked without a step and must act at once.
    world.Step();
    EXPECT_FLOAT_EQ(out.VoiceVolume(voice), 0);
    s->mute = false;
    AudioListener::SetVolume(0.25f);
    world.Step();
    EXPECT_FLOAT_EQ(out.VoiceVolume(voice), 0.25f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(out.IsVoicePaused(voice));
    const float at = s->time();
    // A paused listener must hold the source's position as well as silence it.
    world.Advance(0.3f);
    EXPECT_FLOAT_EQ(s->time(), at);
}

TEST_F(AudioTest, DestroyingTheSourceStopsItsVoices) {
    AudioSource* s = Source(music.get());
    // A looping voice never ends by itself, so only the destruction can bring the count to zero.
    s->loop = true;
    s->Play();
    world.Destroy(s->gameObject());
    // Destroy is deferred to the end of the frame, so the voice is checked after a step.
    world.Step();
    EXPECT_EQ(out.activeVoices(), 0);
}

TEST(WavTest, RoundTripKeepsRateAndSamples) {
    testing::TestDir dir;
    std::vector<float> samples;
    // The 0.8 amplitude stays inside the -1 to 1 range, so these samples must come back unclamped.
    for (int i = 0; i < 441; ++i) samples.push_back(0.8f * std::sin(i * 0.1f));
    samples.push_back(2.0f);  // clamped
    ASSERT_TRUE(WriteWav(dir / "tone.wav", samples, 44100));
    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWav(dir / "tone.wav", wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.mono.size(), samples.size());
    // The loop leaves out the last sample, 2.0, which comes back as about 1.0 and is checked on
    // its own below.
    for (size_t i = 0; i + 1 < samples.size(); ++i) EXPECT_NEAR(wav.mono[i], samples[i], 1.0 / 16000);
    EXPECT_NEAR(wav.mono.back(), 1.0f, 1e-3);
}

TEST(WavTest, StereoMixesToMonoAndBadFilesAreRefused) {
    testing::TestDir dir;
    // The samples are interleaved left and right, so four values make two frames: (0.5, -0.5)
    // averages to 0 and (0.2, 0.4) to 0.3.
    ASSERT_TRUE(WriteWav(dir / "st.wav", {0.5f, -0.5f, 0.2f, 0.4f}, 8000, 2));
    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWav(dir / "st.wav", wav, error)) << error;
    ASSERT_EQ(wav.mono.size(), 2u);
    EXPECT_NEAR(wav.mono[0], 0, 1e-4);
    EXPECT_NEAR(wav.mono[1], 0.3f, 1e-4);
    // A RIFF header alone is not enough: the form type here is AVI instead of WAVE.
    EXPECT_FALSE(ParseWav({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, wav, error));
    EXPECT_FALSE(ReadWav(dir / "missing.wav", wav, error));
}

TEST(AudioClipTest, LoadsAFileOrSynthesisesByName) {
    testing::TestDir dir;
    std::filesystem::create_directories(dir / "sounds");
    // 8000 samples at 16000 per second give the 0.5 s length expected below.
    ASSERT_TRUE(WriteWav(dir / "sounds/beep.wav", std::vector<float>(8000, 0.1f), 16000));
    auto fromFile = LoadAudioClip(dir.path(), "beep");
    EXPECT_EQ(fromFile->frequency(), 16000);
    EXPECT_FLOAT_EQ(fromFile->length(), 0.5f);
    // The directory holds no click file, so this name takes the synthesis path.
    auto synth = LoadAudioClip(dir.path(), "click");
    EXPECT_EQ(synth->name(), "click");
    EXPECT_GT(synth->length(), 0);
    // Asking for the clip's own frequency keeps the test independent of the default rate, and the
    // comparison works because synthesis is deterministic.
    EXPECT_EQ(synth->samples(), SynthClip("click", synth->frequency()));
}

TEST(SoundSynthTest, EveryNameGivesBoundedDeterministicSound) {
    for (const char* name :
         {"click", "error", "levelup", "engine", "music", "horn", "dig", "coin", "whatever"}) {
        auto a = SynthClip(name, 22050);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, SynthClip(name, 22050)) << name;
        float peak = 0;
        for (float v : a) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 1.0f) << name;
        // The lower bound rules out a clip that is silent or nearly so.
        EXPECT_GT(peak, 0.05f) << name;
    }
    EXPECT_NE(SynthClip("alpha", 22050), SynthClip("beta", 22050));
    // The loops end where they begin, so repeating them does not click.
    for (const char* loop : {"engine", "music"}) {
        auto s = SynthClip(loop, 22050);
        EXPECT_NEAR(s.front(), s.back(), 0.05f) << loop;
    }
}

}  // namespace
}  // namespace engine
