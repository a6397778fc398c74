/*
 * Live systems form a stack through one process-wide pointer: construction saves the current
 * system and replaces it, destruction restores it.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>

namespace engine {
namespace {

AudioSystem* current = nullptr;
// The first system gets serial 1, so a source's initial 0 matches no system.
std::uint64_t lastSerial = 0;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDirectory)
    : backend_(std::move(backend)),
      clips_(*backend_, std::move(soundsDirectory)),
      serial_(++lastSerial),
      previous_(current) {
    current = this;
}

AudioSystem::~AudioSystem() {
    assert(current == this && "AudioSystem: systems must end in the reverse order of their creation");
    current = previous_;
}

AudioSystem* AudioSystem::Current() {
    return current;
}

}  // namespace engine
