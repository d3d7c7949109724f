/*
 * Talks to a score server in two ways: RawHttpExchange writes bytes to a bare socket, while
 * ScoreClient sends forms through the web client. World, Country, Races and PostScore build their
 * form and pass it to Post, which like Get ends in Wait, so a call returns its finished reply and
 * tests read as plain sequences.
 */
#include "tests/server/scores/score_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qr::testing {

std::string RawHttpExchange(std::uint16_t port, const std::string& request, int timeoutMs) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // The answer is read only if one send took the whole request; a failed connect or short send
    // gives an empty string. MSG_NOSIGNAL makes a closed connection an error here instead of a
    // signal that would end the test process.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        pollfd waiting{fd, POLLIN, 0};
        // The timeout starts afresh with each wait, so it bounds silence and not the whole
        // exchange.
        while (poll(&waiting, 1, timeoutMs) > 0) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return answer;
}

ScoreClient::ScoreClient(std::string baseUrl, WebClientSettings settings)
    : baseUrl_(std::move(baseUrl)), client_(std::move(settings)) {}

ScoreReply ScoreClient::Wait(const WebRequestPtr& request) {
    client_.PollUntilDone(*request, std::chrono::seconds(30));
    return {request->Status(), request->Text()};
}

ScoreReply ScoreClient::Post(const std::string& path, const WebForm& form) {
    // Nothing is put between the two parts, so the base URL must end in a slash.
    return Wait(client_.Post(baseUrl_ + path, form));
}

ScoreReply ScoreClient::Get(const std::string& path) {
    return Wait(client_.Get(baseUrl_ + path));
}

ScoreReply ScoreClient::PostScore(const std::string& idUser, long long score, const std::string& name,
                                  const std::string& country, int win, int lose, int fail,
                                  const std::string& avatar) {
    // The fields in the game's order.
    WebForm form;
    form.Add("table", "useZephtrack").Add("idUser", idUser).Add("name", name).Add("avatar", avatar);
    form.Add("score", score).Add("country", country).Add("win", win).Add("lose", lose).Add("fail", fail);
    return Post("PostScoreQR.php", form);
}

ScoreReply ScoreClient::World(int limit) {
    return Post("GetScoreQR.php", WebForm{{"table", "useZephtrack"}, {"limit", std::to_string(limit)}});
}

ScoreReply ScoreClient::Country(const std::string& country, int limit) {
    return Post("GetScoreCountryQR.php",
                WebForm{{"table", "useZephtrack"}, {"limit", std::to_string(limit)}, {"country", country}});
}

ScoreReply ScoreClient::Races(int limit) {
    return Post("GetDataMultiplayerQR.php",
                WebForm{{"table", "useZephtrack"}, {"limit", std::to_string(limit)}});
}

}  // namespace qr::testing
