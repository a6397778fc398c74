// AudioClip: one decoded sound, shared by everything that plays it. Backends derive from it to keep
// their device data (a mixer chunk); a clip lives as long as any handle to it.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/IoResult.h"

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, double seconds) : name_(std::move(name)), seconds_(seconds) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double Seconds() const { return seconds_; }

  private:
    std::string name_;
    double seconds_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;
using ClipResult = IoResult<ClipHandle>;

}  // namespace engine
