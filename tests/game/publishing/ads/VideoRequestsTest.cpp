// The ad manager's book of rewarded-video requests on its own: which report settles which request,
// and when a request is closed without one.
#include "game/publishing/ads/VideoRequests.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace QZR::AdFrame;
using engine::LogLevel;

namespace {

// Turns the book into a list of ending names, one per request in the order of the book, so a whole
// state is compared in one line.
std::vector<std::string> Endings(const VideoRequests& book)
{
    std::vector<std::string> out;
    for (const auto& r : book.All()) out.push_back(NameOf(r.ending));
    return out;
}

// Runs small report sequences against a new book and compares the endings, the serials paid and
// the warning. A report without a serial settles a request only when exactly one is open; with two
// open it is dropped, since it could mean either.
TEST(VideoRequests, AReportSettlesOnlyTheRequestItCouldOnlyMean)
{
    TestApp app;
    std::vector<long> paid;
    // The payer is set on the class and not on one book, so it serves all the cases. It refers to
    // the local list of serials and must be removed before the test ends.
    VideoRequests::SetPayer([&](const VideoOffer&, long serial) {
        paid.push_back(serial);
        return true;
    });
    struct Case {
        const char* name;
        int open;                   // requests opened at time 0
        std::vector<VideoReport> reports;
        std::vector<std::string> endings;
        std::vector<long> paid;
        const char* log;            // a warning the case must write, or null
    };
    const Case cases[] = {
        {"named", 2, {{1, 2}}, {"open", "paid"}, {2}, nullptr},
        {"named twice", 1, {{1, 1}, {1, 1}}, {"paid"}, {1}, "video report (code 1, serial 1) matches no open request, dropped"},
        {"unknown serial", 1, {{1, 9}}, {"open"}, {}, "video report (code 1, serial 9) matches no open request, dropped"},
        {"closed", 1, {{0, 1}}, {"closed"}, {}, nullptr},
        {"no serial, one open", 1, {{1, std::nullopt}}, {"paid"}, {1}, nullptr},
        {"no serial, two open", 2, {{1, std::nullopt}}, {"open", "open"}, {},
         "video report (code 1) without a serial matches 2 open requests, dropped"},
        {"no serial, none open", 0, {{1, std::nullopt}}, {}, {}, "video report (code 1) matches no open request, dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Serials start at 1 in a new book, which is why the reports can name 1 and 2 directly.
        VideoRequests book;
        paid.clear();
        for (int i = 0; i < c.open; ++i) book.Open({"offer", {"coins", 1}}, 0);
        for (const VideoReport& r : c.reports) book.Settle(r, 1);
        EXPECT_EQ(Endings(book), c.endings);
        EXPECT_EQ(paid, c.paid);
        // All cases share one log, so each expected warning has its own wording or serial.
        if (c.log) EXPECT_TRUE(app.log().Contains(LogLevel::Warning, c.log));
    }
    VideoRequests::SetPayer(nullptr);
}

// The request opens at 100 with a timeout of 10. At 109.9 it is 9.9 seconds old and still busy; at
// 110 the limit is reached, and the IsBusy call itself closes it. The report at 111 then finds
// nothing open and gets null.
TEST(VideoRequests, ARequestWithoutAReportWithinItsTimeoutIsClosedUnpaidAndItsLateReportDropped)
{
    TestApp app;
    VideoRequests book;
    book.timeout = 10;
    long s = book.Open({"late", {"coins", 1}}, 100);
    EXPECT_TRUE(book.IsBusy(109.9));
    EXPECT_FALSE(book.IsBusy(110)); // timed out: the next video may play
    EXPECT_EQ(Endings(book), std::vector<std::string>{"timedOut"});
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "video request 1 (late) has had no report for 10 s, closed unpaid"));
    EXPECT_EQ(book.Settle({1, s}, 111), nullptr);
    EXPECT_TRUE(book.Paid().empty());
}

// The payer returns false, so code 1 ends the request as "unpaid", and it stays out of Paid().
TEST(VideoRequests, AWatchedVideoWhoseRewardCannotBePaidEndsUnpaid)
{
    TestApp app;
    VideoRequests::SetPayer([](const VideoOffer&, long) { return false; });
    VideoRequests book;
    book.Open({"offer", {"gems", 5}}, 0);
    book.Settle({1, 1}, 1);
    EXPECT_EQ(Endings(book), std::vector<std::string>{"unpaid"});
    EXPECT_TRUE(book.Paid().empty());
    VideoRequests::SetPayer(nullptr);
}

} // namespace
