-- wrk: the game's world-list request (a form POST asking for 30 rows) on a kept-alive connection.
wrk.method = "POST"
wrk.body = "table=useZephtrack&limit=30"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
