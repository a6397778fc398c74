// `AirSupport`: the air-support wingman. The support action shows it for a few seconds; while shown it
// fires a volley, one template bullet from each muzzle point, at its own pace. Its bullet count is never
// reset, so once it has fired BulletsNoInOneShot bullets every later volley waits the extra break too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"

namespace game {

class AirSupport : public engine::Component {
  public:
    bool isCanShoot = true;
    engine::TemplateRef BulletPrefab;
    std::vector<engine::ObjectRef> BulletDirectionObj;  // aim marker per muzzle point
    std::vector<engine::ObjectRef> FireOrigins;
    float FirePauseRate = 0.5f;
    float FireBreakTime = 0;
    int32_t BulletsNoInOneShot = 0;
    int32_t BulletsNo = 0;

    // Shown: ready to fire at once.
    void OnEnable() override;
    void Update() override;

  private:
    engine::Task BulletPauseTime();
};

}  // namespace game
