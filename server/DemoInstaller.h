#pragma once

namespace server {

class ServerContext;
struct DemoHostelProfile;

// Creates the demo data: the demo hostel, a second small hostel, and the
// administrator who may open both.
class DemoInstaller
{
public:
    explicit DemoInstaller(ServerContext &context);
    bool install();

private:
    bool installHostel(const DemoHostelProfile &profile);
    bool installAdministrator();

    ServerContext &m_context;
};

} // namespace server
