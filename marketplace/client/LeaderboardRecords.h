// Leaderboard records (global namespace): GetHighScoresForAllPlayer -> data (GetHighScores) ->
// getHighScores, the list of players with their score in the order the service sends it. There is no
// result record between `data` and the list.
#pragma once

#include <cstdint>

#include "marketplace/client/AnswerEnvelope.h"

struct UserDatas {
    std::int32_t buyCount = 0;
    Halvorn::Text name;
    Halvorn::Text createdAt;
    Halvorn::Text title;
    double soldAmount = 0;
    double buyAmount = 0;
    std::int32_t soldCount = 0;
    std::int32_t postedAuctionsCount = 0;
};

constexpr auto Members(const UserDatas*) {
    using U = UserDatas;
    return std::tuple{Halvorn::Member("buyCount", &U::buyCount),
                      Halvorn::Member("name", &U::name),
                      Halvorn::Member("createdAt", &U::createdAt),
                      Halvorn::Member("title", &U::title),
                      Halvorn::Member("soldAmount", &U::soldAmount),
                      Halvorn::Member("buyAmount", &U::buyAmount),
                      Halvorn::Member("soldCount", &U::soldCount),
                      Halvorn::Member("postedAuctionsCount", &U::postedAuctionsCount)};
}

struct PlayerDataWithScore {
    std::int32_t score = 0;
    Halvorn::Maybe<UserDatas> username;
};

constexpr auto Members(const PlayerDataWithScore*) {
    return std::tuple{Halvorn::Member("score", &PlayerDataWithScore::score),
                      Halvorn::Member("username", &PlayerDataWithScore::username)};
}

struct GetHighScores {
    Halvorn::List<PlayerDataWithScore> getHighScores;
};

constexpr auto Members(const GetHighScores*) {
    return std::tuple{Halvorn::Member("getHighScores", &GetHighScores::getHighScores)};
}

using GetHighScoresForAllPlayer = Halvorn::AnswerEnvelope<GetHighScores>;
