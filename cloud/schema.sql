-- The cloud project's one table: each account's whole learner document and its
-- revision. Apply in the Supabase SQL editor (or psql) of a new project.
--
-- The app reads its row, and writes it back only while "rev" still holds the
-- revision it read ("...&rev=eq.N"), so two devices never overwrite each other.
-- A second insert for the same account is a unique violation (HTTP 409), which
-- the app reads as "another device created the row first".

create table if not exists public.user_state (
    user_id uuid primary key references auth.users (id) on delete cascade,
    data jsonb not null check (jsonb_typeof(data) = 'object'),
    rev integer not null check (rev >= 1),
    updated_at timestamptz not null default now()
);

create or replace function public.user_state_touch() returns trigger
language plpgsql
set search_path = ''
as $$
begin
    new.updated_at := now();
    return new;
end;
$$;

drop trigger if exists user_state_touch on public.user_state;
create trigger user_state_touch before update on public.user_state
    for each row execute function public.user_state_touch();

-- Row-level security: a signed-in user reaches their own row only. There is no
-- delete policy, so no client can delete a row.
alter table public.user_state enable row level security;

drop policy if exists "Own row: read" on public.user_state;
create policy "Own row: read" on public.user_state
    for select to authenticated
    using ((select auth.uid()) = user_id);

drop policy if exists "Own row: create" on public.user_state;
create policy "Own row: create" on public.user_state
    for insert to authenticated
    with check ((select auth.uid()) = user_id);

drop policy if exists "Own row: change" on public.user_state;
create policy "Own row: change" on public.user_state
    for update to authenticated
    using ((select auth.uid()) = user_id)
    with check ((select auth.uid()) = user_id);

revoke all on public.user_state from anon, authenticated;
grant select, insert, update on public.user_state to authenticated;
