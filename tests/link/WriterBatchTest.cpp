// The writer from batch to batch: each batch reports its own writes and its
// end, in order; a writer stopped between batches ends without a word, and a
// batch started after the stop only reports its end.
#include "LinkFixture.h"

namespace {

using WriterBatches = OpenLinkTest;

TEST_F(WriterBatches, EachBatchCountsItsOwnWritesAndEndsWithDone) {
    Open(KeyvaneLink);
    std::uint8_t command = 1;
    std::size_t batches = 0;
    for (int size : {2, 1, 3}) {
        for (int i = 0; i < size; ++i) {
            Queue(command++);
        }
        link->StartWriter();
        window.PumpUntilReceived(kDone, ++batches);
        EXPECT_EQ(link->IsSending(), 0);
    }
    EXPECT_EQ(window.received,
              (std::vector<Posted>{Progress(1), Progress(2), kDone, Progress(1), kDone, Progress(1),
                                   Progress(2), Progress(3), kDone}));
    const auto written = keyboard->Written();
    ASSERT_EQ(written.size(), 6u);
    for (std::uint8_t i = 0; i < 6; ++i) {
        EXPECT_EQ(written[i], Sent(i + 1));
    }
}

TEST_F(WriterBatches, AStopBetweenBatchesEndsTheWriterSilently) {
    for (const LinkProfile* profile : {&KeyvaneLink, &GlowvaneLink}) {
        SCOPED_TRACE(profile == &KeyvaneLink ? "Keyvane" : "Glowvane");
        window.received.clear();
        Open(*profile);
        Queue(1);
        link->StartWriter();
        window.PumpUntilReceived(kDone);
        link->StopWriter();
        Queue(2);
        link->StartWriter();  // after the stop: nothing is written, the batch only ends
        window.PumpUntilReceived(kDone, 2);
        link.reset();
        ProcessMessages();
        EXPECT_EQ(window.CountOf(kDone), 2u);
        EXPECT_EQ(keyboard->Written(), std::vector<hid::FakeReport>{Sent(1)});
        keyboard->Unplug();
    }
}

}  // namespace
