// The _INorvaneXmlEvents connection point and ParsePercentDone.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A sink that records every ParsePercentDone call as it arrives.
class Sink final : public IDispatch {
public:
    // The answer given here is what Invoke returns after it has recorded a call, so a test can
    // make a sink that fails every event and still see how many reached it.
    explicit Sink(HRESULT answer = S_OK) : answer_(answer) {}

    // The out pointer is cleared before the id is checked, so a refused caller gets null. One
    // IDispatch pointer serves all three accepted ids, because the event interface is called
    // through Invoke alone.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID__INorvaneXmlEvents)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // The counting never deletes, as the sinks live on the stack of the tests. That keeps refs
    // readable at any moment as a plain measure of who still holds the sink.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Checks the whole shape of the late-bound call: member 1, no named arguments and one
    // positional VT_I4. The checks are EXPECT_ because an ASSERT_ returns without a value, which
    // does not compile in a function returning HRESULT.
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*,
                   EXCEPINFO* excep, UINT*) override
    {
        EXPECT_EQ(id, 1);
        EXPECT_EQ(riid, IID_NULL);
        EXPECT_EQ(lcid, LOCALE_USER_DEFAULT);
        EXPECT_EQ(flags, DISPATCH_METHOD);
        EXPECT_EQ(excep, nullptr);
        EXPECT_EQ(params->cArgs, 1u);
        EXPECT_EQ(params->cNamedArgs, 0u);
        EXPECT_EQ(params->rgvarg[0].vt, VT_I4);
        // Recorded before the answer goes back, so a failing sink keeps the same list as one that
        // succeeds.
        percents.push_back(params->rgvarg[0].lVal);
        return answer_;
    }

    std::vector<LONG> percents;
    // The count starts at 1 for the test that owns the sink, so a value of 2 means exactly one
    // outside reference.
    ULONG refs = 1;

private:
    HRESULT answer_;
};

// A file of some hundred kilobytes, so the parser reports many steps.
std::string largeFile()
{
    // The static initialiser writes the file once per process, and the process id in its name
    // keeps test programs running side by side apart. The stream closes when the lambda ends, so
    // the text is flushed before the path is first used.
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() / ("norvane_large_" + std::to_string(::getpid()) + ".xml");
        std::ofstream out(p);
        out << "<?xml version=\"1.0\"?>\n<Document>\n";
        // A line has 65 fixed characters plus the number twice, so the last one, with 2999, takes
        // 73 bytes and the whole file is about 217,000 bytes.
        for (int i = 0; i < 3000; ++i)
            out << "<Dataset Label=\"Log " << i << "\"><Layer top=\"" << i << "\">sandy clay</Layer></Dataset>\n";
        out << "</Document>\n";
        return p.string();
    }();
    return path;
}

// The point is reached the way a COM client does it, first the container by QueryInterface and
// then the point by the id of the event interface.
Ref<IConnectionPoint> eventsPoint(INorvaneXml* node)
{
    Ref<IConnectionPointContainer> container;
    EXPECT_EQ(node->QueryInterface(IID_IConnectionPointContainer, container.outVoid()), S_OK);
    Ref<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID__INorvaneXmlEvents, point.out()), S_OK);
    return point;
}

} // namespace

TEST(Events, ParsePercentDoneRisesStrictlyToHundred)
{
    Node node = newNode();
    Sink sink;
    Ref<IConnectionPoint> point = eventsPoint(node.get());
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    LONG ok = 0;
    ASSERT_EQ(node->LoadXmlFile(Bstr(largeFile()), &ok), S_OK);
    EXPECT_EQ(ok, 1);
    // Without enough reports the loop below would prove little: with a single one it would compare
    // nothing and pass.
    ASSERT_GT(sink.percents.size(), 10u);
    // Equal neighbours fail as well, so reports of 4, 4, 5 would break at i = 1. A percentage may
    // be told only once.
    for (size_t i = 1; i < sink.percents.size(); ++i)
        EXPECT_LT(sink.percents[i - 1], sink.percents[i]);
    // With the strict rise, a first value above 0 and a last value of 100 put each report between
    // 1 and 100.
    EXPECT_GT(sink.percents.front(), 0);
    EXPECT_EQ(sink.percents.back(), 100);

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.refs, 1u) << "unadvise drops the sink";
    // The list is emptied after Unadvise, so a single late event from the next load would show up
    // in it.
    sink.percents.clear();
    ASSERT_EQ(node->LoadXml(Bstr(u"<a><b/></a>"), &ok), S_OK);
    EXPECT_TRUE(sink.percents.empty());
    // A cookie is spent once it has been used, so giving it back a second time finds no
    // connection.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST(Events, AFailingSinkDoesNotStopTheLoad)
{
    Node node = newNode();
    // The failing sink is advised first. If the source stopped at the first error, the listening
    // one behind it would miss its events.
    Sink failing(E_FAIL);
    Sink listening;
    Ref<IConnectionPoint> point = eventsPoint(node.get());
    DWORD c1 = 0, c2 = 0;
    ASSERT_EQ(point->Advise(&failing, &c1), S_OK);
    ASSERT_EQ(point->Advise(&listening, &c2), S_OK);
    LONG ok = 0;
    ASSERT_EQ(node->LoadXml(Bstr(u"<root><child>text</child></root>"), &ok), S_OK);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(tagOf(node.get()), "root");
    // This check gives the next one its meaning, since two empty lists would be equal too.
    EXPECT_FALSE(failing.percents.empty());
    EXPECT_EQ(failing.percents, listening.percents);
    point->Unadvise(c1);
    point->Unadvise(c2);
}

TEST(Events, ConnectionPointsOfTheContainer)
{
    Node node = newNode();
    Ref<IConnectionPointContainer> container;
    ASSERT_EQ(node->QueryInterface(IID_IConnectionPointContainer, container.outVoid()), S_OK);
    Ref<IConnectionPoint> notify;
    // The object offers a second point, for property notifications. IDispatch is an interface the
    // sinks answer to but no point of its own, so asking for it gives CONNECT_E_NOCONNECTION.
    EXPECT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, notify.out()), S_OK);
    Ref<IConnectionPoint> none;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, none.out()), CONNECT_E_NOCONNECTION);

    Ref<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.out()), S_OK);
    IConnectionPoint* got[3] = {};
    ULONG fetched = 0;
    // Three are asked for and two exist, so Next fills two slots, says so in fetched and answers
    // S_FALSE. The third slot is never touched by the test afterwards.
    EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    IID first{};
    // The events point comes first and the property point second. The enumerator test further down
    // relies on the same order.
    got[0]->GetConnectionInterface(&first);
    EXPECT_EQ(first, DIID__INorvaneXmlEvents);
    // Next hands out each pointer with a reference of its own, which the caller must give back.
    got[0]->Release();
    got[1]->Release();

    // A sink that does not speak the event interface is refused.
    struct Mute final : IUnknown {
        // It refuses every id, even IUnknown, so Advise has no interface it could call events on.
        // The fixed counts below suit an object on the stack that nobody may delete.
        HRESULT QueryInterface(REFIID, void** ppv) override { *ppv = nullptr; return E_NOINTERFACE; }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
    } mute;
    Ref<IConnectionPoint> events = eventsPoint(node.get());
    // The 7 is there to be overwritten: reading 0 afterwards proves that a refused Advise clears
    // the cookie.
    DWORD cookie = 7;
    EXPECT_EQ(events->Advise(&mute, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
}

TEST(Events, SinksStillAdvisedAreReleasedWithTheObject)
{
    // The sink stands outside the inner block so that its count can still be read once the node
    // and the point are gone. Nothing in the block calls Unadvise.
    Sink sink;
    {
        Node node = newNode();
        Ref<IConnectionPoint> point = eventsPoint(node.get());
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
        // One reference belongs to the test and one to the connection.
        EXPECT_EQ(sink.refs, 2u);
        Ref<IEnumConnections> connections;
        ASSERT_EQ(point->EnumConnections(connections.out()), S_OK);
        CONNECTDATA data{};
        ULONG n = 0;
        ASSERT_EQ(connections->Next(1, &data, &n), S_OK);
        EXPECT_EQ(data.dwCookie, cookie);
        // The sink came out of Next with an extra reference. Without this Release the final count
        // would be 2 and hide whether the object let go.
        data.pUnk->Release();
    }
    EXPECT_EQ(sink.refs, 1u);
}

// Both enumerators share one body: its position survives a Clone, Skip past the end
// says S_FALSE, Reset starts again, and every reference they hand out or hold goes
// back when they are released.
TEST(Events, EnumeratorsSkipResetAndCloneFromTheirPosition)
{
    Sink first, second; // outlive the node, which may still hold them
    Node node = newNode();
    Ref<IConnectionPointContainer> container;
    ASSERT_EQ(node->QueryInterface(IID_IConnectionPointContainer, container.outVoid()), S_OK);
    Ref<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.out()), S_OK);
    // Skips the events point, so the enumerator now stands before the property point, the second
    // of two.
    EXPECT_EQ(points->Skip(1), S_OK);
    Ref<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.out()), S_OK);
    IConnectionPoint* point = nullptr;
    // The count pointer may be null when exactly one element is asked for, as the COM enumerator
    // contract allows.
    ASSERT_EQ(clone->Next(1, &point, nullptr), S_OK);
    IID iid{};
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, IID_IPropertyNotifySink) << "the clone starts where the original stood";
    point->Release();
    // The clone has now handed out its one remaining element and stands at the end.
    EXPECT_EQ(clone->Next(1, &point, nullptr), S_FALSE);
    // Reading from the clone did not move the original, which still has one element left. Skipping
    // five falls short and gives S_FALSE.
    EXPECT_EQ(points->Skip(5), S_FALSE);
    EXPECT_EQ(points->Reset(), S_OK);
    ASSERT_EQ(points->Next(1, &point, nullptr), S_OK);
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, DIID__INorvaneXmlEvents);
    point->Release();

    Ref<IConnectionPoint> events = eventsPoint(node.get());
    DWORD cookies[2] = {};
    ASSERT_EQ(events->Advise(&first, &cookies[0]), S_OK);
    ASSERT_EQ(events->Advise(&second, &cookies[1]), S_OK);
    {
        // The inner block ends the life of both enumerators before the counts are read, so any
        // reference they kept to a sink would show below.
        Ref<IEnumConnections> connections;
        ASSERT_EQ(events->EnumConnections(connections.out()), S_OK);
        EXPECT_EQ(connections->Skip(1), S_OK);
        Ref<IEnumConnections> copy;
        ASSERT_EQ(connections->Clone(copy.out()), S_OK);
        CONNECTDATA data[2] = {};
        ULONG fetched = 9;
        // The copy starts behind the first connection, so of the two asked for it finds only the
        // second sink. The 9 in fetched must be replaced by 1.
        EXPECT_EQ(copy->Next(2, data, &fetched), S_FALSE);
        ASSERT_EQ(fetched, 1u);
        EXPECT_EQ(data[0].dwCookie, cookies[1]);
        data[0].pUnk->Release();
        // Only one connection is left from here, so a skip of two runs past the end.
        EXPECT_EQ(connections->Skip(2), S_FALSE);
        EXPECT_EQ(connections->Reset(), S_OK);
        // After Reset both connections come back in the order they were advised, each with a
        // reference to release.
        ASSERT_EQ(connections->Next(2, data, &fetched), S_OK);
        EXPECT_EQ(data[0].dwCookie, cookies[0]);
        data[0].pUnk->Release();
        data[1].pUnk->Release();
    }
    // Two is the test's own reference plus the one the connection holds until Unadvise.
    EXPECT_EQ(first.refs, 2u) << "the enumerators let go of the sinks they held";
    EXPECT_EQ(second.refs, 2u);
    EXPECT_EQ(events->Unadvise(cookies[0]), S_OK);
    EXPECT_EQ(events->Unadvise(cookies[1]), S_OK);
}
