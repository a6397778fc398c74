// Decoding the user pool's answers and errors, and the pool settings' checks.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "marketplace/accounts/UserPoolProtocol.h"
#include "marketplace/accounts/UserPoolSettings.h"

namespace Halvorn {
namespace {

// One HTTP answer and the error it should decode to. For MalformedAnswer rows the message column
// is not compared, so it stays empty there.
struct ErrorCase {
    const char* name;
    long status;
    engine::HttpHeaders headers;
    const char* body;
    AccountErrorKind kind;
    const char* type;
    const char* message;
};

const ErrorCase kErrorCases[] = {
    {"HeaderFirst",
     400,
     {{"x-amzn-errortype", "NotAuthorizedException:http://internal"}},
     R"({"__type":"Other","message":"Incorrect username or password."})",
     AccountErrorKind::Service,
     "NotAuthorizedException",
     "Incorrect username or password."},
    {"CodeBeforeType",
     400,
     {},
     R"({"code":"UserNotFoundException","__type":"Other","message":"User does not exist."})",
     AccountErrorKind::Service,
     "UserNotFoundException",
     "User does not exist."},
    {"TypeAfterHash",
     400,
     {},
     R"({"__type":"com.amazonaws.cognito#CodeMismatchException","message":"m"})",
     AccountErrorKind::Service,
     "CodeMismatchException",
     "m"},
    {"CapitalMessage",
     400,
     {},
     R"({"__type":"LimitExceededException","Message":"slow down"})",
     AccountErrorKind::Service,
     "LimitExceededException",
     "slow down"},
    {"HeaderWithBodyNotJson",
     500,
     {{"X-Amzn-ErrorType", "InternalErrorException:"}},
     "oops",
     AccountErrorKind::Service,
     "InternalErrorException",
     ""},
    {"NoTypeAnywhere", 400, {}, R"({"message":"what"})", AccountErrorKind::MalformedAnswer, "", ""},
    {"TypeNotAString", 400, {}, R"({"__type":42})", AccountErrorKind::MalformedAnswer, "", ""},
    {"HtmlErrorPage", 502, {}, "<html>Bad Gateway</html>", AccountErrorKind::MalformedAnswer, "", ""},
    {"SuccessNotAnObject", 200, {}, R"("text")", AccountErrorKind::MalformedAnswer, "", ""},
    {"SuccessTruncated", 200, {}, R"({"UserConfirmed":tr)", AccountErrorKind::MalformedAnswer, "", ""},
    {"SuccessEmpty", 200, {}, "", AccountErrorKind::MalformedAnswer, "", ""},
};

class DecodeErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Runs once per row. The ASSERT on Ok() has to come first, because the checks after it read the
// error, which a successful result does not hold.
TEST_P(DecodeErrorTest, ErrorIsClassifiedWithTypeAndMessage) {
    const auto& c = GetParam();
    engine::HttpResponse response;
    response.status = c.status;
    response.headers = c.headers;
    response.body = c.body;
    const auto decoded = DecodeUserPoolAnswer(response);
    ASSERT_FALSE(decoded.Ok());
    EXPECT_EQ(decoded.Error().kind, c.kind);
    EXPECT_EQ(decoded.Error().type, c.type);
    if (c.kind == AccountErrorKind::Service) {
        EXPECT_EQ(decoded.Error().message, c.message);
    } else {
        // Here the service sent no usable message, so the decoder must supply its own. The test
        // asks only that there is one and leaves the wording free.
        EXPECT_FALSE(decoded.Error().message.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DecodeErrorTest, ::testing::ValuesIn(kErrorCases),
                         testing_support::NameMember);

TEST(DecodeAnswerTest, SuccessGivesTheObjectAndNoAnswerIsANetworkFailure) {
    engine::HttpResponse ok;
    ok.status = 200;
    ok.body = R"({"UserConfirmed":false})";
    const auto decoded = DecodeUserPoolAnswer(ok);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.Value()["UserConfirmed"], false);

    // A transport failure means that no answer came at all, so it must be told apart from a
    // malformed one. The transport's own detail, "bad cert", has to survive into the message.
    const auto failed =
        DecodeUserPoolAnswer(engine::HttpResponse::Failed(engine::HttpFailure::Tls, "bad cert"));
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().kind, AccountErrorKind::Network);
    EXPECT_NE(failed.Error().message.find("bad cert"), std::string::npos);
}

// The operation name "SignUp" goes into the target header behind the service prefix, not into the
// URL, which stays the bare endpoint.
TEST(BuildRequestTest, PostsJsonWithTheTargetHeader) {
    const auto request =
        BuildUserPoolRequest("https://pool.example/", "SignUp", {{"Username", "ü"}}, std::chrono::seconds(7));
    ASSERT_TRUE(request.Ok());
    EXPECT_EQ(request.Value().method, engine::HttpMethod::Post);
    EXPECT_EQ(request.Value().url, "https://pool.example/");
    EXPECT_EQ(engine::FindHeader(request.Value().headers, "X-Amz-Target"),
              "AWSCognitoIdentityProviderService.SignUp");
    EXPECT_EQ(engine::FindHeader(request.Value().headers, "Content-Type"), "application/x-amz-json-1.1");
    EXPECT_EQ(request.Value().body, "{\"Username\":\"ü\"}");
    EXPECT_EQ(request.Value().timeout, std::chrono::seconds(7));
}

// valid tells whether Problem() should come back empty for this pair of pool id and region.
struct SettingsCase {
    const char* name;
    const char* poolId;
    const char* region;
    bool valid;
};

class UserPoolSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// The region is stored twice, in its own field and as the prefix of the pool id, and the two must
// agree. The other fields hold the same acceptable values in each row, so a refusal comes from
// this pair.
TEST_P(UserPoolSettingsTest, PoolIdMustBeRegionUnderscoreName) {
    UserPoolSettings settings{"http://127.0.0.1:4101/", GetParam().region, GetParam().poolId, "client", {}};
    EXPECT_EQ(!settings.Problem().has_value(), GetParam().valid) << settings.Problem().value_or("");
}

// The refused rows keep the two regions equal where they can, so that another rule has to catch
// them: "us east_Local1" matches its region "us east" and fails on the space. NoRegion has no
// underscore at all, whereas EmptyRegion has one with nothing before it. NameTooLong uses only
// letters that are allowed, which leaves its length as the reason.
INSTANTIATE_TEST_SUITE_P(
    PoolIds, UserPoolSettingsTest,
    ::testing::Values(SettingsCase{"LocalPool", "us-east-1_Local1", "us-east-1", true},
                      SettingsCase{"OtherRegion", "eu-west-1_myPool", "eu-west-1", true},
                      SettingsCase{"RegionMismatch", "us-east-1_Local1", "eu-west-1", false},
                      SettingsCase{"NoRegion", "Local1", "", false},
                      SettingsCase{"NoName", "us-east-1_", "us-east-1", false},
                      SettingsCase{"EmptyRegion", "_Local1", "", false},
                      SettingsCase{"DashInName", "us-east-1_Lo-cal", "us-east-1", false},
                      SettingsCase{"SpaceInRegion", "us east_Local1", "us east", false},
                      SettingsCase{"NameTooLong",
                                   "us-east-1_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                   "us-east-1", false}),
    testing_support::NameMember);

// Only the pool id is filled in, so the name has to be cut from the id without help from the
// region field.
TEST(UserPoolSettingsTest, PoolNameIsThePartAfterTheUnderscore) {
    UserPoolSettings settings;
    settings.poolId = "eu-west-1_myPool";
    EXPECT_EQ(settings.PoolName(), "myPool");
}

}  // namespace
}  // namespace Halvorn
